// The site as a user meets it: the index links every demo, each page loads cleanly with its
// help, and the page's own controls do what they say (Restart, Save picture, the files panel,
// clip2d's data.txt edited or loaded in the page, a run-time error shown with its exit code).
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import {
  assertSamePicture, demos, nativeRun, openPage, pageRun, readPng, sourceFile, start, stop, waitForState,
} from './harness.mjs';

before(start);
after(stop);

const teaches = Object.fromEntries(sourceFile('demos.tsv').toString('utf8').split('\n')
  .filter((line) => line !== '').map((line) => line.split('\t')));

// Files the page offers for download land here.
async function downloadsOf(page) {
  const folder = mkdtempSync(join(tmpdir(), 'rasterlab-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return {
    async next(name) {
      for (let tries = 0; tries < 100; ++tries) {
        if (readdirSync(folder).includes(name)) return readFileSync(join(folder, name));
        await sleep(50);
      }
      throw new Error(`${name} was not downloaded`);
    },
    done: () => rmSync(folder, { recursive: true, force: true }),
  };
}

test('the index links all nine demos, each with its picture and its line', async () => {
  const page = await openPage('index.html');
  await page.waitForFunction(() => [...document.images].every((image) => image.complete));
  const cards = await page.$$eval('.demos a', (links) => links.map((link) => ({
    href: link.getAttribute('href'), text: link.textContent, picture: link.querySelector('img').naturalWidth,
  })));
  assert.deepEqual(cards.map((card) => card.href), demos.map((demo) => `${demo}.html`));
  for (const [k, card] of cards.entries()) {
    assert.ok(card.text.includes(teaches[demos[k]]), `${demos[k]}: its line`);
    assert.ok(card.picture > 0, `${demos[k]}: its picture`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

for (const demo of demos) {
  test(`${demo}: the page loads with its help and no error`, async () => {
    const page = await openPage(`${demo}.html`);
    await page.waitForFunction(() => ['running', 'waiting'].includes(rasterlab.state) && rasterlab.screen());
    await sleep(300);
    const help = await page.$eval('#help', (box) => box.textContent);
    assert.ok(help.startsWith(`${demo}: `), 'the help text beside the screen');
    assert.equal(await page.$eval('h1', (title) => title.textContent), demo);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// The page's own scripts, the module and its files run; a script, a style or a handler written
// into the page, a style attribute and a string run as code are refused, and each is reported.
test('every page runs under a policy that refuses script and style it does not ship', async () => {
  for (const path of ['index.html', ...demos.map((demo) => `${demo}.html`)]) {
    const page = await openPage(path);
    if (path !== 'index.html') await page.waitForFunction(() => ['running', 'waiting'].includes(rasterlab.state));
    assert.deepEqual(page.problems, [], `${path}: nothing refused of its own`);
    const tried = await page.evaluate(async () => {
      const refused = [];
      document.addEventListener('securitypolicyviolation', (event) => refused.push(event.effectiveDirective));
      const script = document.createElement('script');
      script.textContent = 'window.injectedRan = true;';
      document.head.append(script);
      const style = document.createElement('style');
      style.textContent = ':root { --injected: yes; }';
      document.head.append(style);
      const styled = document.createElement('div');
      styled.setAttribute('style', '--from-attribute: yes;');
      document.body.append(styled);
      const button = document.createElement('button');
      button.setAttribute('onclick', 'window.handlerRan = true;');
      button.click();
      setTimeout('window.evaluated = true;', 0);
      await new Promise((done) => setTimeout(done, 50));
      return {
        script: window.injectedRan === true,
        style: getComputedStyle(document.documentElement).getPropertyValue('--injected') !== '',
        styleAttribute: getComputedStyle(styled).getPropertyValue('--from-attribute') !== '',
        handler: window.handlerRan === true,
        evaluated: window.evaluated === true,
        refused: refused.sort(),
      };
    });
    assert.deepEqual(tried, {
      script: false, style: false, styleAttribute: false, handler: false, evaluated: false,
      refused: ['script-src', 'script-src-attr', 'script-src-elem', 'style-src-attr', 'style-src-elem'],
    }, path);
    assert.ok(page.problems.some((problem) => problem.startsWith('console: policy: ')), `${path}: the refusals are among its problems`);
    await page.close();
  }
});

test('linerast: Restart begins afresh, and Save picture saves the screen as an indexed PNG', async () => {
  const page = await openPage('linerast.html');
  const downloads = await downloadsOf(page);
  await waitForState(page, 'waiting');
  await page.click('#screen');
  await page.keyboard.type('0 0 100 50 14\n');
  await page.waitForFunction(() => rasterlab.state === 'waiting' && 'result2.txt' in rasterlab.files());
  const drawn = (await pageRun(page)).screen;
  await page.click('#save');
  const saved = readPng(await downloads.next('rasterlab-linerast-1.png'));
  assertSamePicture(saved, drawn, 'the saved picture');

  await page.click('#restart');
  await page.waitForFunction(() => rasterlab.state === 'waiting' && rasterlab.screen().height === 400);
  const fresh = await pageRun(page);
  assert.equal(fresh.exitCode, null);
  assert.equal(fresh.transcript, nativeRun('linerast', '').transcript, 'only the first question again');
  assert.deepEqual(Object.keys(fresh.files), [], 'a fresh folder');
  downloads.done();
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('linerast: text mode shows its blinking cursor where the next character goes', async () => {
  const page = await openPage('linerast.html');
  await waitForState(page, 'waiting');
  await page.click('#screen');
  await page.keyboard.type('12');
  const cellOfCursor = () => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const cursor = document.getElementById('cursor').getBoundingClientRect();
    return {
      column: (cursor.left - screen.left) / (screen.width / 80),
      row: (cursor.top - screen.top) / (screen.height / 25),
      lines: cursor.height / (screen.height / 25 / 16),
    };
  };
  await page.waitForFunction(`Math.round((${cellOfCursor})().column) === 2`);
  const cell = await page.evaluate(cellOfCursor);
  assert.deepEqual([cell.column, cell.row, cell.lines].map((v) => Math.round(v * 16) / 16), [2, 1 + 14 / 16, 2]);
  const seen = new Set();
  for (let k = 0; k < 20; ++k) {
    seen.add(await page.$eval('#cursor', (cursor) => getComputedStyle(cursor).visibility));
    await sleep(30);
  }
  assert.deepEqual([...seen].sort(), ['hidden', 'visible'], 'it blinks');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('linerast: a run-time error shows on the screen, its exit code beside it', async () => {
  const page = await openPage(`linerast.html?script=${encodeURIComponent('1.5\n')}`);
  await waitForState(page, 'ended');
  const run = await pageRun(page);
  assert.equal(run.exitCode, 106);
  assert.match(run.transcript, /Runtime error 106 at 0000:0000\./);
  assert.match(await page.$eval('#status', (line) => line.textContent), /exit code 106/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a script the page cannot read ends with 64 and says why, again after Restart', async () => {
  const page = await openPage(`seedfill.html?script=${encodeURIComponent('{bogus}')}`);
  for (let run = 0; run < 2; ++run) {
    await waitForState(page, 'ended');
    assert.equal((await pageRun(page)).exitCode, 64);
    assert.match(await page.$eval('#notices', (list) => list.textContent), /unknown key \{bogus\}/);
    if (run === 0) await page.click('#restart');
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('circrast: the step table shows in the files panel decoded, and downloads byte for byte', async () => {
  const script = sourceFile('gallery/scripts/circrast.txt').toString('utf8');
  const table = nativeRun('circrast', script).files['result4.txt'];
  const page = await openPage(`circrast.html?script=${encodeURIComponent(script)}`);
  const downloads = await downloadsOf(page);
  await waitForState(page, 'ended');
  await page.waitForSelector('#files details');
  assert.equal(await page.$eval('#files pre', (text) => text.textContent), new TextDecoder('ibm866').decode(table));
  await page.click('#files li > button');
  assert.ok((await downloads.next('result4.txt')).equals(table), 'the download is the table as written');
  downloads.done();
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('clip2d: data.txt edited in the page, or loaded from a file, is what the next run reads', async () => {
  const script = sourceFile('gallery/scripts/clip2d.txt').toString('utf8');
  const page = await openPage(`clip2d.html?script=${encodeURIComponent(script)}`);
  await waitForState(page, 'ended');
  const example = await pageRun(page);
  assert.ok(example.files['data.txt'].equals(sourceFile('gallery/clip2d.data.txt')), 'the example at first');

  const typed = '0 0 639 479\n320 -20 320 500\n';
  await page.$eval('#data', (editor) => { editor.value = ''; });
  await page.type('#data', typed);   // the program, ended or not, does not see these keys
  await page.click('#restart');
  await page.waitForFunction(() => rasterlab.state === 'ended');
  const edited = await pageRun(page);
  const native = nativeRun('clip2d', script, { 'data.txt': Buffer.from(typed) });
  assert.equal(edited.transcript, native.transcript);
  assertSamePicture(edited.snaps.gallery, native.snaps.gallery, 'the segments of the edited file');

  const folder = mkdtempSync(join(tmpdir(), 'rasterlab-data-'));
  writeFileSync(join(folder, 'data.txt'), '100 100 200 300\n');
  await (await page.$('#data-file')).uploadFile(join(folder, 'data.txt'));
  await page.waitForFunction(() => document.getElementById('data').value === '100 100 200 300\n');
  await page.click('#restart');
  await page.waitForFunction(() => rasterlab.state === 'ended' && rasterlab.files()['data.txt'].length === 16);
  const loaded = await pageRun(page);
  const nativeLoaded = nativeRun('clip2d', script, { 'data.txt': Buffer.from('100 100 200 300\n') });
  assert.equal(loaded.transcript, nativeLoaded.transcript);
  assertSamePicture(loaded.snaps.gallery, nativeLoaded.snaps.gallery, 'the segments of the loaded file');
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.problems, []);
  await page.close();
});
