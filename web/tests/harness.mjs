// What the browser tests share: the site on a local server, one headless Chromium, a demo page's
// run read back through window.rasterlab, and the native headless run of the same script.
//   RASTERLAB_SITE      the web build's site folder (build-web/site)
//   RASTERLAB_NATIVE    the native build folder whose programs run headless (build)
//   RASTERLAB_CHROMIUM  the browser to drive (default: chromium found on PATH)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

export const demos = readFileSync(new URL('../../demos.tsv', import.meta.url), 'utf8')
  .split('\n').filter((line) => line !== '').map((line) => line.split('\t')[0]);
const source = new URL('../..', import.meta.url).pathname;
const site = process.env.RASTERLAB_SITE || join(source, 'build-web/site');
const native = process.env.RASTERLAB_NATIVE || join(source, 'build');

function onPath(names) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set RASTERLAB_CHROMIUM');
}

// --- The browser and the server -------------------------------------------------------------

let server = null;
let browser = null;
let profile = null;

export async function start() {
  for (const [what, path] of [['the web build', join(site, 'index.html')], ['the native build', join(native, 'linerast', 'linerast')]]) {
    try {
      accessSync(path);
    } catch {
      throw new Error(`${what} is missing: no ${path} (see RASTERLAB_SITE and RASTERLAB_NATIVE)`);
    }
  }
  server = await serve(site);
  profile = mkdtempSync(join(tmpdir(), 'rasterlab-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.RASTERLAB_CHROMIUM || onPath(['chromium', 'chromium-browser']),
    headless: false,   // the flags above say how
    args,
  });
}

export async function stop() {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
}

// The browser's own process, for measuring what it costs.
export function browserProcess() {
  return browser.process();
}

// A file of the site as the browser opens it from the disk.
export function siteFileUrl(path) {
  return 'file://' + join(site, path);
}

export function url(path) {
  return `http://127.0.0.1:${server.address().port}/${path}`;
}

// A new page that records what went wrong on it: console errors, uncaught exceptions, failed
// requests, anything its content security policy refused.
export async function openPage(path) {
  const page = await browser.newPage();
  page.problems = [];
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`policy: ${event.effectiveDirective} refused ${event.blockedURI || 'inline'}`);
    });
  });
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => page.problems.push('page: ' + error.message));
  page.on('requestfailed', (request) => page.problems.push('request: ' + request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) page.problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.goto(url(path));
  return page;
}

export function waitForState(page, state, timeout = 30000) {
  return page.waitForFunction((s) => window.rasterlab && window.rasterlab.state === s, { timeout }, state);
}

// --- A page's run ----------------------------------------------------------------------------

// The page's side, bytes as base64 (a Uint8Array does not cross to the test as it is).
function readBack() {
  const base64 = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  const picture = (p) => p && { width: p.width, height: p.height, pixels: base64(p.pixels), palette: p.palette };
  const r = window.rasterlab;
  return {
    state: r.state,
    exitCode: r.exitCode,
    transcript: r.transcript,
    screen: picture(r.screen()),
    snaps: Object.fromEntries(Object.entries(r.snaps).map(([name, p]) => [name, picture(p)])),
    files: Object.fromEntries(Object.entries(r.files()).map(([name, bytes]) => [name, base64(bytes)])),
  };
}

function decoded(run) {
  const picture = (p) => p && { ...p, pixels: Buffer.from(p.pixels, 'base64') };
  return {
    ...run,
    screen: picture(run.screen),
    snaps: Object.fromEntries(Object.entries(run.snaps).map(([name, p]) => [name, picture(p)])),
    files: Object.fromEntries(Object.entries(run.files).map(([name, b]) => [name, Buffer.from(b, 'base64')])),
  };
}

export async function pageRun(page) {
  return decoded(await page.evaluate(readBack));
}

// DEMO.html?script=... run to its end.
export async function scriptedRun(demo, script) {
  const page = await openPage(`${demo}.html?script=${encodeURIComponent(script)}`);
  await waitForState(page, 'ended');
  const run = await pageRun(page);
  run.problems = page.problems;
  await page.close();
  return run;
}

// The same picture: size, every pixel's palette entry and the palette.
export function assertSamePicture(web, native, what) {
  assert.ok(web, `${what}: the page has no picture`);
  assert.equal(web.width, native.width, `${what}: width`);
  assert.equal(web.height, native.height, `${what}: height`);
  assert.ok(web.pixels.equals(native.pixels), `${what}: the pixels differ`);
  assert.deepEqual(web.palette, native.palette, `${what}: palette`);
}

// The same run as the native one: exit code, transcript, the screen at each snap and at the
// end, every file byte for byte.
export function assertSameRun(web, native) {
  assert.equal(web.exitCode, native.exitCode, 'exit code');
  assert.equal(web.transcript, native.transcript, 'transcript');
  assert.deepEqual(Object.keys(web.snaps).sort(), Object.keys(native.snaps).sort(), 'snaps');
  for (const name of Object.keys(native.snaps)) assertSamePicture(web.snaps[name], native.snaps[name], `snap ${name}`);
  assertSamePicture(web.screen, native.end, 'the screen at the end');
  assert.deepEqual(Object.keys(web.files).sort(), Object.keys(native.files).sort(), 'files');
  for (const name of Object.keys(native.files)) assert.ok(web.files[name].equals(native.files[name]), `${name} differs`);
}

// --- The native headless run -----------------------------------------------------------------

// An indexed PNG as the headless snapshots write it: palette entries and PLTE colours.
export function readPng(bytes) {
  let at = 8, width = 0, height = 0, palette = [];
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error('not an 8-bit indexed PNG');
    } else if (type === 'PLTE') {
      for (let k = 0; k < length; k += 3) palette.push([body[k], body[k + 1], body[k + 2]]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = rows[y * (width + 1)];
    const row = rows.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      const guess = left + up - corner;
      const nearest = Math.abs(guess - left) <= Math.abs(guess - up) && Math.abs(guess - left) <= Math.abs(guess - corner)
        ? left : Math.abs(guess - up) <= Math.abs(guess - corner) ? up : corner;
      const base = [0, left, up, (left + up) >> 1, nearest][filter];
      pixels[y * width + x] = (row[x] + base) & 0xFF;
    }
  }
  return { width, height, pixels, palette };
}

// The demo's executable run headless from the script in a folder of its own, with the files
// given (name -> bytes); what it left, as a page's run reads.
export function nativeRun(demo, script, given = {}) {
  const folder = mkdtempSync(join(tmpdir(), `rasterlab-native-${demo}-`));
  try {
    writeFileSync(join(folder, 'script.txt'), script);
    for (const [name, bytes] of Object.entries(given)) writeFileSync(join(folder, name), bytes);
    const run = spawnSync(join(native, demo, demo), [], {
      cwd: folder,
      env: { ...process.env, RASTERLAB_DISPLAY: 'headless', RASTERLAB_INPUT: 'script.txt', RASTERLAB_SNAPSHOTS: 'snaps' },
      stdio: ['ignore', 'pipe', 'pipe'],
      timeout: 60000,
    });
    const snaps = Object.create(null);   // a snap may be named __proto__
    for (const name of readdirSync(join(folder, 'snaps'))) {
      if (name.endsWith('.png') && name !== 'end.png') snaps[name.slice(0, -4)] = readPng(readFileSync(join(folder, 'snaps', name)));
    }
    const files = Object.create(null);
    for (const name of readdirSync(folder, { withFileTypes: true })) {
      if (name.isFile() && name.name !== 'script.txt') files[name.name] = readFileSync(join(folder, name.name));
    }
    return {
      exitCode: run.status,
      transcript: run.stdout.toString('utf8'),
      notices: run.stderr.toString('utf8'),
      end: readPng(readFileSync(join(folder, 'snaps', 'end.png'))),
      snaps,
      files,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

export function sourceFile(path) {
  return readFileSync(join(source, path));
}
