// Real keys typed into the page (the browser's keyboard, no script) give what the same keys give
// a native headless run: the pictures, the step tables, the transcript; held keys act together
// and let go when the page loses the keyboard.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import { assertSamePicture, nativeRun, openPage, pageRun, start, stop, waitForState } from './harness.mjs';

before(start);
after(stop);

// A page whose program waits for the keyboard, with the keyboard on its screen.
async function keyboardPage(demo) {
  const page = await openPage(`${demo}.html`);
  await waitForState(page, 'waiting');
  await page.click('#screen');
  return page;
}

test('linerast: a segment typed on the keyboard draws and tables as the script does', async () => {
  const native = nativeRun('linerast', '-60 -200 90 210 14\n{snap drawn}x');
  const page = await keyboardPage('linerast');
  await page.keyboard.type('-60 -200 90 210 15');
  await page.keyboard.press('Backspace');   // the line editor takes it back
  await page.keyboard.type('4');
  await page.keyboard.press('Enter');
  // Waiting again, with the last table written: the drawing is done.
  await page.waitForFunction(() => rasterlab.state === 'waiting' && 'result2.txt' in rasterlab.files());
  assertSamePicture((await pageRun(page)).screen, native.snaps.drawn, 'the drawing');
  await page.keyboard.press('KeyX');
  await waitForState(page, 'ended');
  const web = await pageRun(page);
  assert.equal(web.exitCode, native.exitCode);
  assert.equal(web.transcript, native.transcript);
  assert.deepEqual(Object.keys(web.files).sort(), Object.keys(native.files).sort());
  for (const name of Object.keys(native.files)) assert.ok(web.files[name].equals(native.files[name]), `${name} differs`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('horizon: a function key and a cursor key count as two presses each, as in the window', async () => {
  const native = nativeRun('horizon', '{F1}{Right}x{snap sixth}xx');
  const page = await keyboardPage('horizon');
  for (const key of ['F1', 'ArrowRight', 'KeyX']) await page.keyboard.press(key);
  let shown = null;
  for (let tries = 0; tries < 100; ++tries) {
    shown = (await pageRun(page)).screen;
    if (shown.pixels.equals(native.snaps.sixth.pixels)) break;
    await sleep(100);
  }
  assertSamePicture(shown, native.snaps.sixth, 'the sixth surface');
  await page.keyboard.press('KeyX');
  await page.keyboard.press('KeyX');
  await waitForState(page, 'ended');
  assert.equal((await pageRun(page)).exitCode, native.exitCode);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('shade3d: keys held together on the keyboard act together, and let go when the page loses focus', async () => {
  // Held long enough, the light and the distance stop at their limits: the picture no longer
  // depends on how many steps the holding took.
  const native = nativeRun('shade3d',
    '{snap help}{Enter}{down Del}{down End}{down Z}{frames 200}{up Del}{up End}{up Z}{frames 2}{snap limits}{down Esc}');
  const page = await keyboardPage('shade3d');
  assertSamePicture((await pageRun(page)).screen, native.snaps.help, 'the help screen');
  await page.keyboard.press('Enter');
  for (const key of ['Delete', 'End', 'KeyZ']) await page.keyboard.down(key);
  await sleep(2500);
  for (const key of ['Delete', 'End', 'KeyZ']) await page.keyboard.up(key);
  await sleep(200);
  assertSamePicture((await pageRun(page)).screen, native.snaps.limits, 'the light and the solid at their limits');

  await page.keyboard.down('ArrowLeft');
  await sleep(300);
  const turning = (await pageRun(page)).screen;
  await page.evaluate(() => document.getElementById('screen').blur());
  await sleep(100);
  const stopped = (await pageRun(page)).screen;
  await sleep(400);
  const later = (await pageRun(page)).screen;
  await page.keyboard.up('ArrowLeft');
  assert.ok(!turning.pixels.equals(native.snaps.limits.pixels), 'the held arrow turned the solid');
  assert.ok(stopped.pixels.equals(later.pixels), 'the turning stops when the page loses focus');

  await page.click('#screen');
  await page.keyboard.down('Escape');   // held over a frame's end: a tap within a frame may be missed
  await waitForState(page, 'ended');
  await page.keyboard.up('Escape');
  const web = await pageRun(page);
  assert.equal(web.exitCode, 0);
  assert.equal(web.transcript, native.transcript);
  assert.deepEqual(page.problems, []);
  await page.close();
});
