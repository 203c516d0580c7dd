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
  assert.equal(await page.$eval('#slow-state', (s) => s.textContent), 'slow, 200 px/s');
  assert.equal(await page.$eval('#restart-offer', (s) => s.textContent), 'Restart to watch from the first pixel');
  assert.ok(await page.$eval('#restart', (b) => b.classList.contains('suggested')), 'Restart is not marked');
  await sampleDrawing(page);
  await page.click('#restart');
  await waitForState(page, 'running');
  await waitForState(page, 'waiting', 60000);
  const drawn = setPixels((await pageRun(page)).screen);
  assertWatchedFromFirstPixel(await page.evaluate(() => window.drawnSamples), drawn, 200);
  assert.equal(await page.$eval('#restart-offer', (s) => s.textContent), '');
  assert.ok(!(await page.$eval('#restart', (b) => b.classList.contains('suggested'))), 'Restart is still marked');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// clip3d's animation on the keyboard: each of its frames draws the box, waits a tenth of a
// second, erases it and turns it. Sampled at every animation frame of the page, the canvas
// always shows a box: red (entry 4) away from the red legend line at the left. The canvas shows
// the picture scaled to the device's pixels, so a red pixel may come out mixed with black.
test('clip3d: the canvas never shows the box erased between two frames', async () => {
  const page = await openPage('clip3d.html');
  await waitForState(page, 'waiting');
  await page.click('#screen');
  const typed = gallery('clip3d');
  await page.keyboard.type(typed.slice(0, typed.indexOf('gghh')) + 'gh');
  await page.waitForFunction(() => rasterlab.screen().width === 640 && rasterlab.screen().height === 480);
  const counts = await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const [r, g, b] = rasterlab.screen().palette[4];
    const reddish = (at, rgba) => rgba[at] >= r / 3 && rgba[at + 1] <= g + 16 && rgba[at + 2] <= b + 16;
    const seen = [];
    const sample = () => {
      const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const across = canvas.width / 640, down = canvas.height / 480;
      let red = 0;
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          if (x < 320 * across && y >= 100 * down && y < 160 * down) continue;   // the legend's red line
          if (reddish(4 * (y * canvas.width + x), rgba)) ++red;
        }
      }
      seen.push(red);
      if (seen.length < 120) requestAnimationFrame(sample);
      else resolve(seen);
    };
    requestAnimationFrame(sample);
  }));
  const without = counts.filter((red) => red === 0).length;
  assert.equal(without, 0, `${without} of ${counts.length} frames without the box`);
  await page.keyboard.press('Escape');
  await page.keyboard.type('5\n');
  await waitForState(page, 'ended');
  assert.equal((await pageRun(page)).exitCode, 0);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The file panel's lines, as shown.
const panel = (page) => page.$$eval('#files summary', (lines) => lines.map((line) => line.firstChild.textContent));

test('circrast: the table being written is shown and saved under its own name, then as written', async () => {
  const page = await openPage('circrast.html');
  await waitForState(page, 'waiting');
  const names = Object.keys(await page.evaluate(() => rasterlab.files()));
  assert.equal(names.length, 1);
  assert.match(names[0], /^result4\.txt\.[0-9]+-[0-9]+\.tmp$/, 'the run writes beside the name');
  await page.waitForFunction(() => document.querySelectorAll('#files summary').length === 1);
  const [line] = await panel(page);
  assert.match(line, /^result4\.txt \(being written, [0-9]+ bytes\) $/);
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      HTMLAnchorElement.prototype.click = click;
      resolve(this.download);
    };
    document.querySelector('#files li > button').click();
  }));
  assert.equal(saved, 'result4.txt');
  await page.click('#screen');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => rasterlab.state === 'waiting' && 'result4.txt' in rasterlab.files());
  const written = (await page.evaluate(() => rasterlab.files()['result4.txt'].length));
  assert.deepEqual(await panel(page), [`result4.txt (${written} bytes) `]);
  await page.keyboard.press('KeyX');
  await waitForState(page, 'ended');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// clip2d's editor: what its run's folder holds as data.txt, decoded.
const dataFile = (page) => page.evaluate(() => new TextDecoder('ibm866').decode(rasterlab.files()['data.txt']));
const edit = (page, text) => page.$eval('#data', (editor, value) => {
  editor.value = value;
  editor.dispatchEvent(new Event('input'));
}, text);

test('clip2d: an edited data.txt is in the folder as the screen takes the keys, and survives a reload until Back to the example', async () => {
  const page = await openPage('clip2d.html');
  await waitForState(page, 'waiting');
  const example = await page.$eval('#data', (editor) => editor.value);
  const edited = example.replace(/\n?$/, '\n1 2 3 4\n');
  await page.focus('#data');
  await edit(page, edited);
  await page.focus('#screen');
  assert.equal(await dataFile(page), edited, 'the edit is not in the folder when the program may read it');
  await page.waitForFunction(() => document.getElementById('data-kept').textContent !== '');
  await page.reload();
  await waitForState(page, 'waiting');
  assert.equal(await page.$eval('#data', (editor) => editor.value), edited);
  assert.equal(await dataFile(page), edited);
  await page.click('#data-example');
  assert.equal(await page.$eval('#data', (editor) => editor.value), example);
  assert.equal(await dataFile(page), example);
  await page.reload();
  await waitForState(page, 'waiting');
  assert.equal(await page.$eval('#data', (editor) => editor.value), example);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('clip2d: with a 5 MB data.txt each keystroke costs little, and the run gets all of it', async () => {
  const page = await openPage('clip2d.html');
  await waitForState(page, 'waiting');
  const ms = await page.$eval('#data', (editor) => {
    editor.value = '0 0 639 479\n'.repeat(5 * 1024 * 1024 / 12);
    let spent = 0;
    for (let k = 0; k < 10; ++k) {
      editor.value += '1';
      const began = performance.now();
      editor.dispatchEvent(new Event('input'));
      spent += performance.now() - began;
    }
    return spent / 10;
  });
  assert.ok(ms < 50, `${ms.toFixed(0)} ms a keystroke`);
  await page.click('#restart');
  await waitForState(page, 'waiting');
  const bytes = await page.evaluate(() => rasterlab.files()['data.txt'].length);
  assert.equal(bytes, 12 * Math.floor(5 * 1024 * 1024 / 12) + 10);
  await page.click('#data-example');
  assert.deepEqual(page.problems, []);
  await page.close();
});
