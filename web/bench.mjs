// Figures of the web pages, printed as a table: each demo's module gzipped, the load to its first
// picture, scripted runs from the page's opening to their end, the CPU of all the browser's
// processes while a demo waits for a key (text mode with its blinking cursor, and graphics), and
// shade3d's steps a second of real time.
// Usage: node bench.mjs   (settings as for the browser tests: RASTERLAB_SITE, RASTERLAB_NATIVE)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import {
  browserProcess, demos, nativeRun, openPage, pageRun, start, stop, waitForState,
} from './tests/harness.mjs';

const site = process.env.RASTERLAB_SITE || new URL('../build-web/site', import.meta.url).pathname;
const gzipped = (file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length;
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';
const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];

// CPU seconds used so far by a process and everything below it.
function cpuSeconds(root) {
  const parentOf = new Map(), ticks = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      parentOf.set(Number(pid), Number(fields[1]));
      ticks.set(Number(pid), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const under = (pid) => pid === root || (parentOf.has(pid) && pid > 1 && under(parentOf.get(pid)));
  let total = 0;
  for (const [pid, t] of ticks) if (under(pid)) total += t;
  return total / 100;
}

// After a moment for the page to settle.
async function cpuWhile(seconds) {
  await sleep(2000);
  const pid = browserProcess().pid;
  const before = cpuSeconds(pid);
  await sleep(seconds * 1000);
  return (cpuSeconds(pid) - before) / seconds;
}

await start();
console.log(`fonts.data, shared by all pages: ${kb(gzipped('fonts.data'))} gzipped`);
console.log('demo      js+wasm gzipped   first picture (median of 5)');
for (const demo of demos) {
  const size = gzipped(`${demo}.js`) + gzipped(`${demo}.wasm`);
  const times = [];
  for (let k = 0; k < 5; ++k) {
    const page = await openPage(`${demo}.html`);
    await page.waitForFunction(() => performance.getEntriesByName('rasterlab-first-picture').length > 0);
    times.push(await page.evaluate(() => performance.getEntriesByName('rasterlab-first-picture')[0].startTime));
    await page.close();
  }
  console.log(`${demo.padEnd(9)} ${kb(size).padStart(10)}   ${median(times).toFixed(0).padStart(6)} ms`);
}

// A ?script= run from the page's opening to its end, as the page's clock has it.
async function scriptedMs(demo, script) {
  const page = await openPage(`${demo}.html?script=${encodeURIComponent(script)}`);
  const ended = await page.waitForFunction(() => window.rasterlab && rasterlab.state === 'ended' && performance.now(),
    { polling: 'mutation', timeout: 60000 });
  const ms = await ended.jsonValue();
  await page.close();
  return ms;
}
for (const demo of ['linerast', 'seedfill', 'horizon']) {
  const script = readFileSync(new URL(`../gallery/scripts/${demo}.txt`, import.meta.url), 'utf8');
  const times = [];
  for (let k = 0; k < 5; ++k) times.push(await scriptedMs(demo, script));
  console.log(`${demo}'s gallery script, opening to end (median of 5): ${median(times).toFixed(0)} ms`);
}

const idle = await openPage('index.html');
console.log(`CPU, the index page only:                 ${(100 * (await cpuWhile(10))).toFixed(2)}% of a core`);
await idle.close();
const text = await openPage('linerast.html');
await waitForState(text, 'waiting');
await text.click('#screen');
console.log(`CPU, linerast waiting in text mode:       ${(100 * (await cpuWhile(10))).toFixed(2)}% of a core`);
await text.keyboard.type('-60 -200 90 210 14\n');
await text.waitForFunction(() => rasterlab.state === 'waiting' && 'result2.txt' in rasterlab.files());
console.log(`CPU, linerast polling for a key, graphics: ${(100 * (await cpuWhile(10))).toFixed(2)}% of a core`);
await text.close();
const graphics = await openPage('horizon.html');
await waitForState(graphics, 'waiting');
console.log(`CPU, horizon waiting for a key, graphics:  ${(100 * (await cpuWhile(10))).toFixed(2)}% of a core`);
await graphics.close();

// shade3d: a timed hold of the down arrow turns the solid as far as which number of headless frames?
const viewer = await openPage('shade3d.html');
await waitForState(viewer, 'waiting');
await viewer.click('#screen');
await viewer.keyboard.press('Enter');
await sleep(500);
const held = 4;
const began = performance.now();
await viewer.keyboard.down('ArrowDown');
await sleep(held * 1000);
await viewer.keyboard.up('ArrowDown');
const seconds = (performance.now() - began) / 1000;
await sleep(300);
const turned = (await pageRun(viewer)).screen.pixels;
let steps = -1;
for (let n = Math.round(50 * seconds); n <= 90 * seconds && steps < 0; ++n) {
  const native = nativeRun('shade3d', `{Enter}{down Down}{frames ${n}}{up Down}{frames 2}{snap turned}{down Esc}`);
  if (native.snaps.turned.pixels.equals(turned)) steps = n;
}
console.log(steps < 0 ? 'shade3d: no headless frame count matched the hold'
  : `shade3d: ${steps} steps in ${seconds.toFixed(2)} s of holding: ${(steps / seconds).toFixed(1)} steps a second`);
await viewer.close();
await stop();
