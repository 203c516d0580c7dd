// The demo pages' look and access: the screen fills the room the page leaves at every common
// size, Fullscreen, the keyboard's way out of the screen and back, no axe-core violations, and
// a page that cannot start says why.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { demos, openPage, siteFileUrl, start, stop, url, waitForState } from './harness.mjs';

before(start);
after(stop);

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const screens = [
  { width: 1280, height: 800, deviceScaleFactor: 1 },
  { width: 1366, height: 768, deviceScaleFactor: 1 },
  { width: 1600, height: 900, deviceScaleFactor: 1 },
  { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];
for (const viewport of screens) {
  test(`circrast at ${viewport.width}x${viewport.height}: the screen fills the room the page leaves, crisply`, async () => {
    const page = await openPage('circrast.html');
    await page.setViewport(viewport);
    await page.waitForFunction(() => window.rasterlab.state !== 'loading');
    const at = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const aside = document.querySelector('aside').getBoundingClientRect();
      const help = document.getElementById('help').getBoundingClientRect();
      const c = document.getElementById('screen');
      return { canvas: canvas.toJSON(), aside: aside.toJSON(), help: help.toJSON(), backing: c.width, scrollWidth: document.documentElement.scrollWidth };
    });
    const { width, height } = viewport;
    assert.ok(Math.abs(at.canvas.width * 3 / 4 - at.canvas.height) < 1, 'at 4:3');
    assert.equal(at.backing, Math.round(at.canvas.width * viewport.deviceScaleFactor), 'one canvas pixel per device pixel');
    assert.ok(at.scrollWidth <= width, 'nothing wider than the page');
    if (width > 900) {
      // Beside a panel of 20rem: one side of the screen meets the room's edge.
      const byWidth = at.aside.left - at.canvas.right, byHeight = height - at.canvas.bottom;
      assert.ok(at.aside.width >= 20 * 15 - 1, 'the panel keeps its width');
      assert.ok(byWidth <= 16 + 4 || byHeight <= 16 + 40, `the screen leaves room (${byWidth} px beside it, ${byHeight} below)`);
      assert.ok(at.canvas.width >= 0.6 * width, `the screen is ${at.canvas.width} of ${width} px wide`);
    } else {
      assert.ok(at.canvas.width >= width - 20, `the screen uses the width (${at.canvas.width} of ${width})`);
      assert.ok(at.help.top >= at.canvas.bottom, 'the help below it');
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('Fullscreen shows the screen as large as the display allows, and gives the keyboard back to it; Ctrl+M leaves it', async () => {
  const page = await openPage('seedfill.html');
  await page.setViewport({ width: 1280, height: 800 });
  await page.waitForFunction(() => window.rasterlab.state !== 'loading');
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'screen-box');
  // The whole display's height (or width) at 4:3.
  await page.waitForFunction(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    return Math.abs(Math.min(window.innerWidth, window.innerHeight * 4 / 3) - c.width) < 5;
  });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  // Ctrl+M leaves fullscreen too, for the page to take the keyboard.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.fullscreenElement === null && document.activeElement.id === 'keys-note');
  await page.close();
});

test('Ctrl+M leaves the screen, Tab goes on to Restart, and Save picture gives Enter back to the program', async () => {
  const page = await openPage('linerast.html');
  await page.setViewport({ width: 1280, height: 800 });
  await waitForState(page, 'waiting');
  await page.click('#screen');
  await page.keyboard.press('Tab');   // the program's, as any key
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab stays with the screen');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys-note', 'the focus on the page');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
  await page.click('#save');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard back with the screen');
  const before = await page.evaluate(() => window.rasterlab.transcript);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await page.waitForFunction((t) => window.rasterlab.transcript.length > t.length + 1, {}, before);
  assert.match(await page.evaluate(() => window.rasterlab.transcript), /1\r?\n/);
  await page.close();
});

test('a phone: Keyboard raises a text field whose characters reach the program, and the Enter key under the screen presses Enter', async () => {
  const page = await openPage('linerast.html');
  await page.setViewport(screens[3]);
  await waitForState(page, 'waiting');
  await page.tap('#keyboard');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'type-in');
  await page.keyboard.type('-7');
  await page.tap('#touch-keys button:nth-of-type(2)');   // Enter, after Keyboard
  await page.waitForFunction(() => /-7\r?\n/.test(window.rasterlab.transcript));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the help flows as text with the exit codes, the end of a run says what its code means, the speed reads in words', async () => {
  const page = await openPage(`linerast.html?script=${encodeURIComponent('x{Enter}')}`);
  await waitForState(page, 'ended');
  const seen = await page.evaluate(() => ({
    paragraph: document.querySelector('#help p').textContent,
    help: document.getElementById('help').textContent,
    status: document.getElementById('status').textContent,
    valuetext: document.getElementById('speed').getAttribute('aria-valuetext'),
  }));
  assert.match(seen.paragraph, /^linerast: /);
  assert.ok(!seen.paragraph.includes('\n'));
  assert.match(seen.status, /exit code 106: invalid numeric format: a typed value is no whole number$/);
  assert.ok(!seen.help.includes('RASTERLAB_RECORD'), 'the settings are not the page\'s');
  assert.match(seen.help, /Exit codes:/);
  assert.equal(seen.valuetext, '200 px/s');
  // The help box scrolls from the keyboard.
  await page.focus('#help');
  await page.keyboard.press('PageDown');
  await page.waitForFunction(() => document.getElementById('help').scrollTop > 0);
  await page.close();
});

test('the magnifier is named on the page, with its switch and Alt+M, and the view\'s Alt keys are shown', async () => {
  const page = await openPage('seedfill.html');
  await page.setViewport({ width: 1280, height: 800 });
  await waitForState(page, 'waiting');
  assert.match(await page.$eval('#keys-note', (p) => p.textContent), /Alt\+M magnifier.*Alt\+S slow motion.*Alt\+P pause.*Alt\+N next pixel/s);
  const rect = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
  const lensShown = () => page.evaluate(() => !document.getElementById('lens').hidden);
  await page.mouse.move(rect.left + rect.width / 2, rect.top + rect.height / 2);
  await page.waitForFunction(() => !document.getElementById('lens').hidden);
  await page.click('#lens-switch');
  assert.equal(await page.$eval('#lens-switch', (b) => b.getAttribute('aria-checked')), 'false');
  await page.mouse.move(rect.left + rect.width / 3, rect.top + rect.height / 3);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  assert.equal(await lensShown(), false, 'switched off, no lens');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard back with the screen');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Alt');
  await page.mouse.move(rect.left + rect.width / 2, rect.top + rect.height / 2);
  await page.waitForFunction(() => !document.getElementById('lens').hidden);
  assert.equal(await page.$eval('#lens-switch', (b) => b.getAttribute('aria-checked')), 'true');
  await page.close();
});

for (const path of ['index.html', ...demos.map((demo) => `${demo}.html`)]) {
  test(`${path}: axe-core finds no violations`, async () => {
    const page = await openPage(path);
    if (path !== 'index.html') await page.waitForFunction(() => window.rasterlab.state !== 'loading');
    await page.evaluate(axeSource);
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(violations, []);
    await page.close();
  });
}

// A page that cannot start: from a file, or with a file of the site missing.
const failures = [
  ['fonts.data missing', 'fonts.data', { status: 404, body: '' }, /fonts \(fonts\.data\) are missing/],
  ['the .wasm missing', 'circrast.wasm', { status: 404, body: '' }, /circrast\.wasm\) is missing or damaged/],
  ['the .wasm damaged', 'circrast.wasm', { status: 200, contentType: 'application/wasm', body: 'not a module' }, /circrast\.wasm\) is missing or damaged/],
];
for (const [what, missing, answer, words] of failures) {
  test(`${what}: the page says so within 5 s`, async () => {
    const page = await openPage('index.html');
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith('/' + missing) ? request.respond(answer) : request.continue()));
    await page.goto(url('circrast.html'));
    await page.waitForFunction(() => !document.getElementById('trouble').hidden, { timeout: 5000 });
    assert.match(await page.$eval('#trouble', (p) => p.textContent), words);
    assert.ok(await page.$eval('#notices', (list) => list.hidden || list.textContent === ''), 'no loader internals on the page');
    await page.close();
  });
}

test('opened from a file, the page says so within 5 s', async () => {
  const page = await openPage('index.html');
  await page.goto(siteFileUrl('circrast.html'));
  await page.waitForFunction(() => !document.getElementById('trouble').hidden, { timeout: 5000 });
  assert.match(await page.$eval('#trouble', (p) => p.textContent), /from a file/);
  await page.close();
});
