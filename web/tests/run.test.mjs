// A run on a demo page as a class watches it: slow motion from the first pixel with ?slow=,
// Restart in place keeping the view, files shown under their own names while being written,
// clip2d's data.txt kept across reloads, and clip3d's animation never shown half drawn.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { assertSameRun, nativeRun, openPage, pageRun, sourceFile, start, stop, waitForState } from './harness.mjs';

before(start);
after(stop);

const gallery = (demo) => sourceFile(`gallery/scripts/${demo}.txt`).toString('utf8');

// Pixels not of entry 0: each was set by a pixel write after the mode set cleared the screen.
const setPixels = (picture) => picture.pixels.reduce((n, entry) => n + (entry !== 0 ? 1 : 0), 0);

// From the next run on, the page's clock and the pixels set at every animation frame, in
// window.drawnSamples.
function sampleDrawing(page) {
  return page.evaluate(() => {
    window.drawnSamples = [];
    const sample = () => {
      const picture = window.rasterlab.screen();
      if (picture) {
        let drawn = 0;
        for (const entry of picture.pixels) if (entry !== 0) ++drawn;
        window.drawnSamples.push({ at: performance.now(), drawn });
      }
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });
}

// The drawing was watched from its first pixel at speed pixels a second: after the screen was
// clear, the first picture with pixels set had few, and the whole came their time later (less
// two animation frames of sampling).
function assertWatchedFromFirstPixel(samples, pixels, speed) {
  const clear = samples.findIndex((s) => s.drawn === 0);
  assert.notEqual(clear, -1, 'the screen was never clear');
  const first = samples.slice(clear).find((s) => s.drawn > 0);
  const whole = samples.slice(clear).find((s) => s.drawn === pixels);
  assert.ok(first && whole, 'the drawing was not seen whole');
  assert.ok(first.drawn <= speed / 10, `the first picture drawn already had ${first.drawn} of ${pixels} pixels`);
  const least = 1000 * (pixels - first.drawn) / speed - 2 * 1000 / 60;
  assert.ok(whole.at - first.at >= least, `${pixels} pixels in ${(whole.at - first.at).toFixed(0)} ms at ${speed} px/s`);
}

test('circrast with ?slow=200: its first pixel shows after the start, slowly, and it ends as headless', async () => {
  const script = gallery('circrast');
  const native = nativeRun('circrast', script);
  const page = await openPage(`circrast.html?slow=200&script=${encodeURIComponent(script)}`);
  await sampleDrawing(page);
  await waitForState(page, 'ended', 60000);
  assertWatchedFromFirstPixel(await page.evaluate(() => window.drawnSamples), setPixels(native.end), 200);
  assert.equal(await page.$eval('#slow', (b) => b.getAttribute('aria-pressed')), 'true');
  assertSameRun(await pageRun(page), native);
  assert.deepEqual(page.problems, []);
  await page.close();
});

for (const bad of ['0', '100001', 'fast', '-5', '2.5', '']) {
  test(`?slow=${bad}: the page says it is no speed and runs at full speed`, async () => {
    const script = gallery('circrast');
    const native = nativeRun('circrast', script);
    const page = await openPage(`circrast.html?slow=${encodeURIComponent(bad)}&script=${encodeURIComponent(script)}`);
    await waitForState(page, 'ended');
    const notices = await page.$eval('#notices', (list) => list.textContent);
    assert.match(notices, new RegExp(`slow=${bad.replace('.', '\\.')}: slow motion needs a speed from 1 to 100000`));
    assert.equal(await page.$eval('#slow', (b) => b.getAttribute('aria-pressed')), 'false');
    assertSameRun(await pageRun(page), native);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('circrast: slow motion turned on after the drawing offers Restart, which draws again from the first pixel', async () => {
  const page = await openPage('circrast.html');
  await waitForState(page, 'waiting');
  await page.click('#slow');
  assert.equal(await page.$eval('#slow-state', (s) => s.textContent), 'slow, 200 px/s. Restart to watch from the first pixel');
  assert.ok(await page.$eval('#restart', (b) => b.classList.contains('suggested')), 'Restart is not marked');
  await sampleDrawing(page);
  await page.click('#restart');
  await waitForState(page, 'running');
  await waitForState(page, 'waiting', 60000);
  const drawn = setPixels((await pageRun(page)).screen);
  assertWatchedFromFirstPixel(await page.evaluate(() => window.drawnSamples), drawn, 200);
  assert.equal(await page.$eval('#slow-state', (s) => s.textContent), 'slow, 200 px/s');
  assert.ok(!(await page.$eval('#restart', (b) => b.classList.contains('suggested'))), 'Restart is still marked');
  assert.deepEqual(page.problems, []);
  await page.close();
});
