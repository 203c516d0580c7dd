// The inspector on a demo page: paused, each Next shows the step's note and pixel as the native
// trace of the same script holds them, the last pixel is outlined over the canvas (the screen
// itself unchanged), the panel passes axe-core, and Alt+I turns it on and off without reaching
// the program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { nativeRun, openPage, pageRun, sourceFile, start, stop, waitForState } from './harness.mjs';

before(start);
after(stop);

const native = process.env.RASTERLAB_NATIVE || new URL('../../build', import.meta.url).pathname;
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const gallery = (demo) => sourceFile(`gallery/scripts/${demo}.txt`).toString('utf8');

// The trace of a native headless run of the script: one object a step.
function nativeTrace(demo, script) {
  const folder = mkdtempSync(join(tmpdir(), `rasterlab-trace-${demo}-`));
  try {
    writeFileSync(join(folder, 'script.txt'), script);
    const run = spawnSync(join(native, demo, demo), [], {
      cwd: folder,
      env: { ...process.env, RASTERLAB_DISPLAY: 'headless', RASTERLAB_INPUT: 'script.txt', RASTERLAB_TRACE: 'trace.jsonl' },
      stdio: 'ignore',
      timeout: 60000,
    });
    assert.equal(run.status, 0, `${demo} with a trace`);
    return readFileSync(join(folder, 'trace.jsonl'), 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A number as written in a line, the same however it was written ("1e+01" and "10").
const sameNumbers = (line) => line.replace(/=(-?[0-9][0-9.e+-]*)(?= |$)/g, (_, n) => `=${Number(n)}`);

// What the program noted, as the view writes a note: "what: name=value ...".
function noteLine(note) {
  const values = Object.entries(note.values).map(([name, v]) => ` ${name}=${v === null ? 'nan' : v}`);
  return note.what + (values.length ? ':' : '') + values.join('');
}

// The step of the trace as the panel writes its pixel: "step 17: pixel (3,1) entry 15".
function stepLine(step) {
  if (step.change !== 'pixel') return `step ${step.step}`;
  return `step ${step.step}: pixel (${step.x},${step.y}) ${step.again ? 'set again to' : 'entry'} ${step.entry}`;
}

const panel = (page) => page.evaluate(() => ({
  shown: !document.getElementById('inspector-panel').hidden,
  step: document.getElementById('inspector-step').textContent,
  current: document.querySelector('#inspector-notes li.current')?.textContent ?? null,
  notes: [...document.querySelectorAll('#inspector-notes li')].map((li) => li.textContent),
  live: document.getElementById('inspector-live').getAttribute('aria-live'),
}));
const stepOf = (line) => Number(/^step ([0-9]+)/.exec(line)?.[1] ?? NaN);

test('linerast: paused, each Next shows the note and the pixel the trace holds for that step', async () => {
  const script = gallery('linerast');
  const trace = nativeTrace('linerast', script);
  // In slow motion from the first step, so that the page counts the steps as the trace does;
  // paused once the drawing has begun.
  const page = await openPage(`linerast.html?slow=200&script=${encodeURIComponent(script)}`);
  await page.waitForFunction(() => document.getElementById('inspector-step').textContent.includes('pixel'));
  await page.click('#pause');
  // The step held when Pause came ends its hold (5 ms at 200 px/s); the next one waits.
  await new Promise((resolve) => setTimeout(resolve, 100));
  let shown = await panel(page);
  for (let k = 0; k < 12; ++k) {
    const n = stepOf(shown.step);
    await page.click('#next');
    await page.waitForFunction((was) => !document.getElementById('inspector-step').textContent.startsWith(`step ${was}`)
      && /^step [0-9]+/.test(document.getElementById('inspector-step').textContent), {}, n);
    shown = await panel(page);
    const step = stepOf(shown.step);
    assert.equal(step, n + 1, `Next after step ${n} shows ${shown.step}`);
    const held = trace[step - 1];
    assert.equal(shown.step, stepLine(held));
    assert.equal(shown.live, 'polite', 'read out while paused');
    if (held.note) {
      assert.notEqual(shown.current, null, `step ${step}: no note highlighted`);
      assert.equal(sameNumbers(shown.current.replace(/^[0-9]+ /, '')), sameNumbers(noteLine(held.note)), `step ${step}`);
    } else {
      assert.equal(shown.current, null, `step ${step}: a note highlighted where none is in force`);
      assert.ok(shown.notes.includes('(no note in force)'), `step ${step}: ${shown.notes}`);
    }
    if (held.change === 'pixel') {
      // The outline frames the canvas pixel, and the screen holds what the program put there.
      const box = await page.evaluate(() => {
        const outline = document.getElementById('last-pixel');
        const canvas = document.getElementById('screen');
        const o = outline.getBoundingClientRect(), c = canvas.getBoundingClientRect();
        return { hidden: outline.hidden, left: o.left - c.left, top: o.top - c.top, width: o.width, across: c.width / 640 };
      });
      assert.equal(box.hidden, false, 'the last pixel is outlined');
      assert.ok(Math.abs(box.left - (held.x * box.across - 1)) < 0.5, `outline at ${box.left} for x ${held.x}`);
      assert.ok(Math.abs(box.width - (box.across + 2)) < 0.5, `outline ${box.width} wide`);
      const screen = (await pageRun(page)).screen;
      assert.equal(screen.pixels[held.y * screen.width + held.x], held.entry, 'the screen holds the pixel itself');
    }
  }
  await page.close();
});

test('the inspector panel on: axe-core finds no violations; Alt+I turns it off and reaches no program', async () => {
  const typed = '-60 -200 90 210 14\n';
  const native = nativeRun('linerast', `${typed}x`);
  const page = await openPage('linerast.html');
  await waitForState(page, 'waiting');
  await page.click('#inspector');
  assert.equal(await page.$eval('#inspector', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.waitForFunction(() => !document.getElementById('inspector-panel').hidden);
  assert.equal((await panel(page)).live, 'off', 'not read out while running');
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  assert.deepEqual(violations, []);

  await page.click('#screen');
  await page.keyboard.down('AltLeft');
  await page.keyboard.press('KeyI');
  await page.keyboard.up('AltLeft');
  await page.waitForFunction(() => document.getElementById('inspector-panel').hidden);
  assert.equal(await page.$eval('#inspector', (b) => b.getAttribute('aria-pressed')), 'false');
  await page.keyboard.type(typed);
  await page.waitForFunction(() => rasterlab.state === 'waiting' && 'result2.txt' in rasterlab.files());
  await page.keyboard.press('KeyX');
  await waitForState(page, 'ended');
  const web = await pageRun(page);
  assert.equal(web.transcript, native.transcript, 'Alt+I typed nothing');
  assert.equal(web.exitCode, native.exitCode);
  assert.deepEqual(page.problems, []);
  await page.close();
});
