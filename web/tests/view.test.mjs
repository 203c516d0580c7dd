// The teaching view on a demo page: slow motion holds the program at every pixel and step
// without changing what it makes, its keys reach no program, and the magnifier reads out the
// pixel under the pointer as the screen holds it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  assertSamePicture, assertSameRun, nativeRun, openPage, pageRun, sourceFile, start, stop, waitForState,
} from './harness.mjs';

before(start);
after(stop);

const gallery = (demo) => sourceFile(`gallery/scripts/${demo}.txt`).toString('utf8');
const slowState = (page) => page.$eval('#slow-state', (s) => s.textContent);

// Pixels not of entry 0 on a graphics screen: each was set by a pixel write after the mode set
// cleared the screen (these demos write no text in graphics), so the run made at least as many
// steps.
const setPixels = (picture) => picture.pixels.reduce((n, entry) => n + (entry !== 0 ? 1 : 0), 0);

// Slow motion on at a speed through the page's controls, once the scripted run has ended at
// full speed; then the run again from Restart, timed by the page's clock from the click to the
// status line saying it ended.
async function slowRestart(page, speed) {
  await page.click('#slow');
  const stop = await page.$eval('#speed', (slider, wanted) => {
    for (let k = Number(slider.min); k <= Number(slider.max); ++k) {
      slider.value = k;
      slider.dispatchEvent(new Event('input'));
      if (document.getElementById('speed-value').textContent === wanted + ' px/s') return k;
    }
    return -1;
  }, speed);
  assert.notEqual(stop, -1, `the slider has no stop at ${speed} px/s`);
  assert.equal(await slowState(page), `slow, ${speed} px/s`);
  return page.evaluate(() => new Promise((resolve) => {
    const status = document.getElementById('status');
    const began = performance.now();
    new MutationObserver((changes, observer) => {
      if (rasterlab.state !== 'ended') return;
      observer.disconnect();
      resolve(performance.now() - began);
    }).observe(status, { childList: true, characterData: true, subtree: true });
    document.getElementById('restart').click();
  }));
}

for (const [demo, speed] of [['linerast', 400], ['seedfill', 6400]]) {
  test(`${demo}: in slow motion the run is as without it and takes its pixels' time at ${speed} px/s`, async (t) => {
    const script = gallery(demo);
    const native = nativeRun(demo, script);
    const pixels = setPixels(native.end);
    const page = await openPage(`${demo}.html?script=${encodeURIComponent(script)}`);
    await waitForState(page, 'ended');
    const ms = await slowRestart(page, speed);
    const least = 1000 * pixels / speed;
    t.diagnostic(`${pixels} pixels set at ${speed} px/s: ${ms.toFixed(0)} ms, at least ${least.toFixed(0)} ms`);
    assert.ok(least >= 1000 && least <= 4000, `${pixels} pixels at ${speed} px/s: pick a speed for a short test`);
    // The last hold may end under a millisecond early: shorter holds are not slept.
    assert.ok(ms + 1 >= least, `${ms.toFixed(0)} ms for ${pixels} pixels at ${speed} px/s: faster than ${least.toFixed(0)} ms`);
    assertSameRun(await pageRun(page), native);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('seedfill: paused, the program waits at its step, each Alt+N lets one go, a restart ends it; going on it ends as without', async () => {
  const script = gallery('seedfill');
  const native = nativeRun('seedfill', script);
  const page = await openPage(`seedfill.html?script=${encodeURIComponent(script)}`);
  await waitForState(page, 'ended');
  await page.click('#slow');
  await page.click('#pause');
  assert.equal(await slowState(page), 'paused');
  await page.click('#restart');
  await page.focus('#screen');
  const drawn = async () => setPixels((await pageRun(page)).screen);
  const steps = 40;
  const before = await drawn();
  for (let k = 0; k < steps; ++k) {
    await page.keyboard.down('AltLeft');
    await page.keyboard.press('KeyN');
    await page.keyboard.up('AltLeft');
  }
  await new Promise((resolve) => setTimeout(resolve, 300));
  const after = await drawn();
  assert.equal((await pageRun(page)).state, 'running', 'held, not ended');
  assert.ok(after > before && after - before <= steps, `${after - before} pixels after ${steps} steps`);
  assert.equal(after, await drawn(), 'the program went on while paused');
  // A restart ends the held run; the next one is held from its first step.
  await page.click('#restart');
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await pageRun(page)).state, 'running', 'the next run, held');
  assert.equal(await drawn(), 0, 'the next run went on while paused');
  await page.click('#pause');   // goes on at 200 px/s: fast from here
  await page.click('#slow');
  await waitForState(page, 'ended');
  assertSameRun(await pageRun(page), native);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('linerast: the view keys change slow motion and reach no program', async () => {
  const typed = '-60 -200 90 210 14\n';
  const native = nativeRun('linerast', `${typed}x`);
  const page = await openPage('linerast.html');
  await waitForState(page, 'waiting');
  await page.click('#screen');
  const withAlt = async (key) => {
    await page.keyboard.down('AltLeft');
    await page.keyboard.press(key);
    await page.keyboard.up('AltLeft');
    return slowState(page);
  };
  const expected = [['KeyS', 'slow, 200 px/s'], ['ArrowUp', 'slow, 400 px/s'], ['ArrowUp', 'slow, 800 px/s'],
    ['ArrowDown', 'slow, 400 px/s'], ['KeyP', 'paused'], ['KeyP', 'slow, 400 px/s'], ['KeyN', 'paused'],
    ['KeyN', 'paused'], ['KeyP', 'slow, 400 px/s'], ['KeyS', '']];
  for (const [key, state] of expected) assert.equal(await withAlt(key), state, `Alt+${key}`);
  await page.keyboard.type(typed);
  await page.waitForFunction(() => rasterlab.state === 'waiting' && 'result2.txt' in rasterlab.files());
  await page.keyboard.press('KeyX');
  await waitForState(page, 'ended');
  const web = await pageRun(page);
  assert.equal(web.exitCode, native.exitCode);
  assert.equal(web.transcript, native.transcript);
  assertSamePicture(web.screen, native.end, 'the screen at the end');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The pixel of entry other than 0 nearest the middle, and its left neighbour.
function knownPixel(picture) {
  let best = null;
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 1; x < picture.width; ++x) {
      if (picture.pixels[y * picture.width + x] === 0) continue;
      const d = Math.hypot(x - picture.width / 2, y - picture.height / 2);
      if (!best || d < best.d) best = { x, y, d };
    }
  }
  return best;
}

const readout = (picture, x, y) => {
  const entry = picture.pixels[y * picture.width + x];
  const [r, g, b] = picture.palette[entry];
  return { text: `(${x}, ${y}) entry ${entry}\nrgb (${r}, ${g}, ${b})`, colour: [r, g, b] };
};

const modes = [
  ['linerast', 'text mode', ''],
  ['seedfill', '640x480 in 16 colours', gallery('seedfill')],
  ['shade3d', '320x200 in 256 colours', '{Enter}{frames 10}'],
];
for (const [demo, mode, script] of modes) {
  test(`${demo}, ${mode}: the magnifier reads out the pixel under the pointer and changes nothing`, async () => {
    const native = nativeRun(demo, script);
    const page = await openPage(`${demo}.html?script=${encodeURIComponent(script)}`);
    await waitForState(page, 'ended');
    await page.setViewport({ width: 2000, height: 1300 });   // the screen at 2x or more
    const untouched = (await pageRun(page)).screen;
    assertSamePicture(untouched, native.end, 'the screen');
    const { x, y } = knownPixel(native.end);
    const rect = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
    // 4:3 as a monitor shows it: the 200 and 400 lines of a picture are taller than wide.
    const across = rect.width / native.end.width, down = rect.height / native.end.height;
    assert.ok(across >= 2 && down >= 2, `the screen is shown at ${across}x${down}`);
    await page.mouse.move(rect.left + (x + 0.5) * across, rect.top + (y + 0.5) * down);
    await page.waitForFunction(() => !document.getElementById('lens').hidden);
    const lens = await page.evaluate(() => {
      const picture = document.getElementById('lens-picture').getContext('2d');
      const cell = (column, row) => Array.from(picture.getImageData(column * 8 + 4, row * 8 + 4, 1, 1).data.slice(0, 3));
      return { text: document.getElementById('lens-readout').textContent, middle: cell(16, 12), left: cell(15, 12) };
    });
    const here = readout(native.end, x, y);
    assert.equal(lens.text, here.text, 'the readout');
    assert.deepEqual(lens.middle, here.colour, 'the cell of the pixel');
    assert.deepEqual(lens.left, readout(native.end, x - 1, y).colour, 'the cell left of it');
    assertSamePicture((await pageRun(page)).screen, untouched, 'the screen under the lens');
    await page.mouse.move(0, 0);
    await page.waitForFunction(() => document.getElementById('lens').hidden);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}
