// Every demo page run from ?script= gives what the native headless run of the same script
// gives: the screen at each snap pixel for pixel with its palette, the exit code, the
// transcript and every file of the run's folder byte for byte.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { assertSameRun, nativeRun, scriptedRun, sourceFile, start, stop } from './harness.mjs';

const gallery = (demo) => sourceFile(`gallery/scripts/${demo}.txt`).toString('utf8');
const data = { clip2d: { 'data.txt': sourceFile('gallery/clip2d.data.txt') } };

// What each demo runs: its gallery script and the cases that reach its other ends.
const runs = [
  ['linerast', 'the gallery', gallery('linerast')],
  ['linerast', 'a value that is no number', '1.5\n'],
  ['linerast', 'a short steep segment', '0 0 3 20 12\n{snap drawn}x'],
  ['linerast', 'snaps named as members every object has', '{snap __proto__}{snap constructor}0 0 8 2 5\n{snap toString}x'],
  ['linerast', 'a NUL typed in the line', '0 0\0 8 2 5\n{snap drawn}x'],
  ['circrast', 'the gallery', gallery('circrast')],
  ['circrast', 'the table before and after Enter', '{snap before}\n{snap after}x'],
  ['seedfill', 'the gallery', gallery('seedfill')],
  ['seedfill', 'a script used up', ''],
  ['scale2d', 'the gallery', gallery('scale2d')],
  ['scale2d', 'a factor that is no number', 'two\n'],
  ['rotate2d', 'the gallery', gallery('rotate2d')],
  ['rotate2d', 'turning on', '{wait 31000}{snap first}{wait 6000}{snap later}x'],
  ['clip2d', 'the gallery', gallery('clip2d')],
  ['clip2d', 'a window the wrong way round', '500\n400\n100\n80\n{snap refused}x100\n80\n500\n400\nxx{snap table}x'],
  ['horizon', 'the gallery', gallery('horizon')],
  ['horizon', 'surfaces one by one', 'x{snap second}xx{snap fourth}{Right}{snap sixth}xx'],
  ['clip3d', 'the gallery', gallery('clip3d')],
  ['shade3d', 'the gallery', gallery('shade3d')],
  ['shade3d', 'held keys over many frames',
    '{snap help}{Enter}{down Left}{down Del}{frames 100}{snap a}{down A}{down Home}{frames 150}{snap b}' +
    '{up Left}{up Del}{down Right}{down Down}{down PgDn}{frames 200}{snap c}{up A}{down Z}{down End}' +
    '{frames 120}{snap d}{up Right}{up Down}{up PgDn}{up Z}{up End}{down Esc}'],
];

before(start);
after(stop);

for (const [demo, what, script] of runs) {
  test(`${demo}, ${what}: the page's run is the headless run`, async () => {
    const native = nativeRun(demo, script, data[demo]);
    const web = await scriptedRun(demo, script);
    assert.deepEqual(web.problems, []);
    assertSameRun(web, native);
  });
}
