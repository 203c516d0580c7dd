// A demo page: the program's module (DEMO.js, DEMO.wasm) runs with the canvas as its screen and
// the page's keyboard, or from ?script=, and the page shows its help, its files and its end.
// window.rasterlab is the page's contract with tests and with pages that embed a demo.
'use strict';

(function () {
  const demo = document.body.dataset.demo;
  const canvas = document.getElementById('screen');
  // The program's picture at its own size; the canvas shows it scaled to the device's pixels.
  const picture = document.createElement('canvas');
  const context = picture.getContext('2d');
  const screenBox = document.getElementById('screen-box');
  const cursorBox = document.getElementById('cursor');
  const statusLine = document.getElementById('status');
  const noticeList = document.getElementById('notices');
  const helpBox = document.getElementById('help');
  const fileList = document.getElementById('files');
  const noFiles = document.getElementById('no-files');
  const dataEditor = document.getElementById('data');
  const script = new URLSearchParams(location.search).get('script');

  let module = null;       // the module's object, filled in as it loads
  let folder = null;       // the run's current folder in the module's file system
  let wakeUp = null;       // ends the program's sleep early
  let pictures = 0;
  let runtimeReady = false; // the module's exports answer only once its runtime is up

  // --- Code page 866 -------------------------------------------------------------------------

  const cp866 = new TextDecoder('ibm866');
  const cp866Bytes = new Map();
  for (let b = 0; b < 256; ++b) cp866Bytes.set(cp866.decode(new Uint8Array([b])), b);
  const cp866Table = new Uint8Array(65536).fill(0x3F);
  for (const [c, b] of cp866Bytes) if (c.length === 1) cp866Table[c.charCodeAt(0)] = b;
  // A table lookup a character (a character it lacks as ?): fast enough for megabytes.
  function encodeCp866(text) {
    const bytes = new Uint8Array(text.length);
    let n = 0;
    for (let k = 0; k < text.length; ++k) {
      const code = text.charCodeAt(k);
      // A character beyond the 16 bits is two code units but one '?'.
      if (code >= 0xD800 && code < 0xDC00 && k + 1 < text.length) {
        const next = text.charCodeAt(k + 1);
        if (next >= 0xDC00 && next < 0xE000) ++k;
      }
      bytes[n++] = cp866Table[code];
    }
    return bytes.subarray(0, n);
  }

  // --- The contract ------------------------------------------------------------------------

  // Some of the module's calls answer by handing what was asked for to answer(), built on the
  // module's side, so the page knows nothing of the module's memory.
  let answered = null;
  function ask(call, ...args) {
    answered = null;
    call(...args);
    return answered;
  }

  // The screen as the headless snapshot of this moment would hold it.
  function screen() {
    if (!runtimeReady) return null;
    return ask(module._web_screen);
  }

  // The files of the run's folder, by name.
  function files() {
    const all = Object.create(null);
    if (!module || !module.FS || !folder) return all;
    for (const name of module.FS.readdir(folder)) {
      const path = folder + '/' + name;
      if (module.FS.isFile(module.FS.stat(path).mode)) all[name] = module.FS.readFile(path);
    }
    return all;
  }

  // Maps by name are objects without a prototype: a snap named __proto__ is kept as any other.
  const api = window.rasterlab = {
    state: 'loading', exitCode: null, transcript: '', snaps: Object.create(null), screen, files,
  };

  // --- Look: the screen fills its room ---------------------------------------------------

  // 4:3 as a VGA monitor shows it, as large as the room the page leaves: beside the narrowest
  // panel on a wide page, the whole width on a narrow one, the whole screen in fullscreen. The
  // canvas holds one pixel per device pixel, so it stays crisp at any zoom and pixel density.
  const panelWidth = 20;   // rem, as in style.css
  const narrow = window.matchMedia('(max-width: 900px)');
  function room() {
    if (document.fullscreenElement === screenBox) return { wide: window.innerWidth, high: window.innerHeight };
    const main = screenBox.parentElement, layout = getComputedStyle(main);
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const beside = narrow.matches ? 0 : panelWidth * rem + parseFloat(layout.columnGap);
    const wide = main.clientWidth - parseFloat(layout.paddingLeft) - parseFloat(layout.paddingRight) - beside;
    const under = screenBox.getBoundingClientRect().bottom - canvas.getBoundingClientRect().bottom;
    const high = window.innerHeight - (canvas.getBoundingClientRect().top + window.scrollY) - under - parseFloat(layout.paddingBottom);
    return { wide: Math.max(160, wide), high: Math.max(120, high) };
  }
  // The size itself is the window's rule, worked out by the module; until its runtime is up the
  // canvas keeps the size the page gave it.
  function fit() {
    if (!runtimeReady) return;
    const ratio = window.devicePixelRatio || 1;
    const { wide, high } = room();
    const width = module._web_fill_width(wide * ratio, high * ratio);
    const height = module._web_fill_height(wide * ratio, high * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    present();
    placeCursor();
    placeLastPixel();
  }

  // Nearest pixel up to the next whole multiple of the picture, then smoothly down to the
  // canvas: every pixel of the picture stays, none is doubled by chance.
  const shown = canvas.getContext('2d');
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d');
  let presentDue = false;
  function present() {
    presentDue = false;
    if (picture.width === 0 || picture.height === 0) return;
    const times = Math.max(1, Math.ceil(canvas.width / picture.width), Math.ceil(canvas.height / picture.height));
    let from = picture;
    if (times > 1) {
      if (enlarged.width !== picture.width * times || enlarged.height !== picture.height * times) {
        enlarged.width = picture.width * times;
        enlarged.height = picture.height * times;
      }
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(picture, 0, 0, enlarged.width, enlarged.height);
      from = enlarged;
    }
    shown.imageSmoothingEnabled = from.width !== canvas.width || from.height !== canvas.height;
    shown.imageSmoothingQuality = 'high';
    shown.drawImage(from, 0, 0, canvas.width, canvas.height);
  }
  function presentLater() {
    if (presentDue) return;
    presentDue = true;
    requestAnimationFrame(present);
  }

  // Fullscreen: the screen alone, as large as the display allows.
  const fullscreenButton = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) await document.exitFullscreen();
      else await screenBox.requestFullscreen();
    } catch {
      // the browser said no: the page stays as it was
    }
    backToScreen();
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreenButton.setAttribute('aria-pressed', String(document.fullscreenElement === screenBox));
    fit();
  });
  narrow.addEventListener('change', fit);

  // --- The canvas --------------------------------------------------------------------------

  // The text cursor: the two bottom lines of its 8x16 cell, blinking as the VGA's does (8 of
  // its 70 frames a second on, 8 off).
  let cursorAt = null;
  let blinking = null;
  function placeCursor() {
    cursorBox.hidden = cursorAt === null;
    if (cursorAt === null) {
      clearInterval(blinking);
      blinking = null;
      return;
    }
    if (blinking === null) {
      blinking = setInterval(() => { cursorBox.style.visibility = cursorBox.style.visibility ? '' : 'hidden'; }, 8000 / 70);
    }
    const column = canvas.clientWidth / 80, row = canvas.clientHeight / 25;
    cursorBox.style.left = canvas.offsetLeft + cursorAt.column * column + 'px';
    cursorBox.style.top = canvas.offsetTop + (cursorAt.row + 14 / 16) * row + 'px';
    cursorBox.style.width = column + 'px';
    cursorBox.style.height = row * 2 / 16 + 'px';
    cursorBox.style.background = cursorAt.colour;
  }
  function cursor(column, row, red, green, blue) {
    cursorAt = column < 0 ? null : { column, row, colour: `rgb(${red}, ${green}, ${blue})` };
    placeCursor();
  }
  window.addEventListener('resize', fit);

  // The module hands over the rows that changed whenever the screen is whole; the canvas takes
  // the latest at the next animation frame, so the page paints at its own rate.
  function show(rgba, width, height, firstRow, rows) {
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, rows), 0, firstRow);
    presentLater();
    if (pointer) lensLater();
    inspectorLater();
    if (performance.getEntriesByName('rasterlab-first-picture').length === 0) {
      performance.mark('rasterlab-first-picture');
    }
  }

  // --- Status ------------------------------------------------------------------------------

  const stateWords = {
    loading: 'loading…', running: 'running', waiting: 'waiting for a key', ended: 'ended',
  };
  function showStatus() {
    let words = stateWords[api.state];
    if (api.state === 'ended') words += ' with exit code ' + api.exitCode + exitMeaning(api.exitCode);
    else if (!script && document.activeElement !== canvas && document.activeElement !== typeIn) words += ' (click the screen to type)';
    statusLine.textContent = words;
    statusLine.className = api.state === 'ended' && api.exitCode !== 0 ? 'failed' : '';
  }
  canvas.addEventListener('focus', showStatus);
  canvas.addEventListener('blur', showStatus);

  function notice(text) {
    for (const line of text.split('\n')) {
      if (line === '') continue;
      const item = document.createElement('li');
      item.textContent = line;
      noticeList.append(item);
    }
  }

  // --- Files -------------------------------------------------------------------------------

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // A file being written is NAME.PID-N.tmp beside its name until it is whole and renamed: the
  // panel shows it under its own name, marked, with what it holds so far.
  const beingWritten = /^(.+)\.[0-9]+-[0-9]+\.tmp$/;
  function shownFiles() {
    const shown = new Map();   // name -> {path, writing}
    for (const name of module.FS.readdir(folder).sort()) {
      if (name === '.' || name === '..' || !module.FS.isFile(module.FS.stat(folder + '/' + name).mode)) continue;
      const temporary = beingWritten.exec(name);
      const own = temporary ? temporary[1] : name;
      if (dataEditor && own === 'data.txt') continue;
      if (temporary || !shown.has(own)) shown.set(own, { path: name, writing: temporary !== null });
    }
    return new Map([...shown].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
  }

  let listed = null;
  function refreshFiles() {
    if (!module || !module.FS || !folder) return;
    const shown = shownFiles();
    const signature = [...shown].map(([name, { path }]) => {
      const stat = module.FS.stat(folder + '/' + path);
      return name + ':' + path + ':' + stat.size + ':' + stat.mtime.getTime() + ':' + stat.ino;
    }).join('\n');
    if (signature === listed) return;
    listed = signature;
    const all = files();
    fileList.replaceChildren();
    for (const [name, { path, writing }] of shown) {
      const item = document.createElement('li');
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = name + ' (' + (writing ? 'being written, ' : '') + all[path].length + ' bytes) ';
      const save = document.createElement('button');
      save.type = 'button';
      save.textContent = 'Download';
      save.addEventListener('click', () => {
        const now = files();
        download(name, now[path] || now[name], 'application/octet-stream');
      });
      const text = document.createElement('pre');
      text.textContent = cp866.decode(all[path]);
      details.append(summary, text);
      // The button beside the file's summary, not in it: one control inside another reads as neither.
      item.append(details, save);
      fileList.append(item);
    }
    noFiles.hidden = shown.size > 0 || dataEditor !== null;
  }

  // clip2d's data.txt: the editor's text, written into the run's folder a moment after the last
  // edit (a 5 MB file is not encoded again at every keystroke), when the screen takes the
  // keyboard (the program reads it once the window is typed) and as a run starts; kept in the
  // browser's storage so that a reload finds it, until "Back to the example".
  const dataKey = 'rasterlab.' + demo + '.data.txt';
  const dataQuietMs = 300;
  let dataTimer = null;
  let dataKept = null;

  function writeDataFile() {
    if (!dataEditor) return;
    if (module && module.FS && folder) module.FS.writeFile(folder + '/data.txt', encodeCp866(dataEditor.value));
  }
  function keepData() {
    const example = dataEditor.value === dataEditor.defaultValue;
    let words = example ? '' : 'Your data.txt is kept in this browser.';
    try {
      if (example) localStorage.removeItem(dataKey);
      else localStorage.setItem(dataKey, dataEditor.value);
    } catch {
      words = 'This browser cannot keep this data.txt: it is lost on reload.';
    }
    dataKept.textContent = words;
  }
  function dataEdited() {
    clearTimeout(dataTimer);
    dataTimer = setTimeout(() => {
      dataTimer = null;
      writeDataFile();
      keepData();
    }, dataQuietMs);
  }
  if (dataEditor) {
    dataKept = document.getElementById('data-kept');
    try {
      const kept = localStorage.getItem(dataKey);
      if (kept !== null) dataEditor.value = kept;
    } catch {
      // no storage: the example it is
    }
    keepData();
    dataEditor.addEventListener('input', dataEdited);
    canvas.addEventListener('focus', () => { if (dataTimer !== null) writeDataFile(); });
    document.getElementById('data-example').addEventListener('click', () => {
      dataEditor.value = dataEditor.defaultValue;
      writeDataFile();
      keepData();
    });
    document.getElementById('data-file').addEventListener('change', async (event) => {
      const file = event.target.files[0];
      if (!file) return;
      dataEditor.value = cp866.decode(new Uint8Array(await file.arrayBuffer()));
      writeDataFile();
      keepData();
    });
  }

  // --- Buttons -----------------------------------------------------------------------------

  document.getElementById('restart').addEventListener('click', () => {
    if (api.state === 'loading') return;
    // The next run begins now: no state of the last one stays to be read.
    api.state = 'running';
    api.exitCode = null;
    module._web_restart();
    canvas.focus();
  });
  document.getElementById('save').addEventListener('click', () => {
    if (api.state === 'loading') return;
    const bytes = ask(module._web_picture_png);
    download('rasterlab-' + demo + '-' + ++pictures + '.png', bytes, 'image/png');
    backToScreen();
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // --- The magnifier -------------------------------------------------------------------------

  // A lens by the pointer over the screen, as the window's (the module draws it): the pixels
  // around the one under it enlarged with a grid between them, and that pixel's place, palette
  // entry and colour. It changes nothing of the screen.
  const lensBox = document.getElementById('lens');
  const lensPicture = document.getElementById('lens-picture');
  const lensContext = lensPicture.getContext('2d');
  const lensReadout = document.getElementById('lens-readout');
  let pointer = null;      // where the pointer is over the canvas, in the page's pixels
  let lensDue = false;

  function lensLater() {
    if (lensDue) return;
    lensDue = true;
    requestAnimationFrame(drawLens);
  }
  canvas.addEventListener('pointermove', (event) => {
    pointer = { x: event.clientX, y: event.clientY };
    lensLater();
  });
  canvas.addEventListener('pointerleave', () => {
    pointer = null;
    lensBox.hidden = true;
  });

  // The picture pixel under the pointer, the canvas showing the whole picture.
  function pixelUnder(picture) {
    const rect = canvas.getBoundingClientRect();
    const along = (at, from, size, count) => Math.min(count - 1, Math.max(0, Math.floor((at - from) * count / size)));
    return { x: along(pointer.x, rect.left, rect.width, picture.width), y: along(pointer.y, rect.top, rect.height, picture.height) };
  }

  function drawLens() {
    lensDue = false;
    const shot = lensOn && pointer && screen();
    if (!shot || shot.width === 0) {
      lensBox.hidden = true;
      return;
    }
    const { x, y } = pixelUnder(shot);
    const lens = ask(module._web_lens, x, y);
    lensContext.putImageData(lens.picture, 0, 0);
    lensReadout.textContent = lens.readout;
    lensBox.hidden = false;
    placeLens(lens.gap);
  }

  // Below and right of the pointer, or on the other side where the page has no room there.
  function placeLens(gap) {
    const along = (at, size, room) => {
      let from = at + gap;
      if (from + size > room) from = at - gap - size;
      return Math.max(0, Math.min(from, room - size));
    };
    const box = screenBox.getBoundingClientRect();
    lensBox.style.left = along(pointer.x, lensBox.offsetWidth, document.documentElement.clientWidth) - box.left + 'px';
    lensBox.style.top = along(pointer.y, lensBox.offsetHeight, window.innerHeight) - box.top + 'px';
  }

  // --- Slow motion ---------------------------------------------------------------------------

  // The module keeps slow motion (Alt+S, Alt+Up, Alt+Down, Alt+P, Alt+N on the screen do what
  // these controls do); the controls show what it says.
  const slowButton = document.getElementById('slow');
  const pauseButton = document.getElementById('pause');
  const speedSlider = document.getElementById('speed');
  const speedValue = document.getElementById('speed-value');
  const slowState = document.getElementById('slow-state');
  // The view keys as the module numbers them, once it has said so.
  let viewKey = null;

  // The slider's stops: the speeds that doubling and halving reach from the first, 200.
  const speeds = [];
  for (let v = 200; ; v = Math.max(1, Math.floor(v / 2))) {
    speeds.unshift(v);
    if (v === 1) break;
  }
  for (let v = 400; ; v = Math.min(100000, v * 2)) {
    speeds.push(v);
    if (v === 100000) break;
  }
  speedSlider.max = speeds.length - 1;
  speedSlider.value = speeds.indexOf(200);

  const loaded = () => viewKey !== null;
  // Slow motion turned on after the run drew: the words that say a restart shows it all slowly,
  // beside slow motion's state, and Restart marked.
  const restartButton = document.getElementById('restart');
  const restartOffer = document.createElement('span');
  restartOffer.id = 'restart-offer';
  restartOffer.setAttribute('role', 'status');
  slowState.after(restartOffer);
  function slowMotion(words, on, paused, speed, restartShows) {
    slowOn = on;
    inspectorLater();
    slowButton.setAttribute('aria-pressed', String(on));
    pauseButton.setAttribute('aria-pressed', String(paused));
    let nearest = 0;
    speeds.forEach((v, k) => { if (Math.abs(v - speed) < Math.abs(speeds[nearest] - speed)) nearest = k; });
    speedSlider.value = nearest;
    speedValue.textContent = speed + ' px/s';
    speedSlider.setAttribute('aria-valuetext', speed + ' px/s');
    slowState.textContent = words;
    restartOffer.textContent = restartShows ? 'Restart to watch from the first pixel' : '';
    restartButton.classList.toggle('suggested', restartShows);
  }

  // ?slow=SPEED starts every run in slow motion at SPEED pixels a second, as RASTERLAB_SLOW does
  // in the window; a speed that is none is said on the page and the run goes at full speed.
  const slowAsked = new URLSearchParams(location.search).get('slow');
  let slowRefused = null;
  function slowStart() {
    if (slowAsked === null) return 0;
    const speed = /^[0-9]{1,6}$/.test(slowAsked) ? Number(slowAsked) : 0;
    if (speed >= 1 && speed <= 100000) return speed;
    slowRefused = `slow=${slowAsked}: slow motion needs a speed from 1 to 100000 pixels a second; running without it`;
    return 0;
  }
  // A button leaves the keyboard with the screen, as it was.
  const backToScreen = () => { if (!script) canvas.focus(); };
  const press = (key) => {
    if (loaded()) module._web_view_key(key);
    backToScreen();
  };
  slowButton.addEventListener('click', () => press(viewKey.slowMotion));
  pauseButton.addEventListener('click', () => press(viewKey.pause));
  document.getElementById('next').addEventListener('click', () => press(viewKey.nextStep));
  speedSlider.addEventListener('input', () => { if (loaded()) module._web_slow_speed(speeds[speedSlider.value]); });

  // --- The inspector -----------------------------------------------------------------------

  // The module keeps the notes of the program's decisions and the last step; the panel shows
  // them while slow motion or the inspector (its button, Alt+I on the screen) is on, and an
  // outline over the canvas marks the last step's pixel. The panel is read out politely only
  // while paused, when a step holds still: running, it changes too often to be listened to.
  const inspectorButton = document.getElementById('inspector');
  const inspectorPanel = document.getElementById('inspector-panel');
  const inspectorLive = document.getElementById('inspector-live');
  const inspectorNotes = document.getElementById('inspector-notes');
  const inspectorStep = document.getElementById('inspector-step');
  const lastPixel = document.getElementById('last-pixel');
  let inspectorOn = false;
  let slowOn = false;
  let inspectorDue = false;
  let lastPixelAt = null;
  const inspectorShown = () => inspectorOn || slowOn;
  function inspectorLater() {
    if (inspectorDue) return;
    inspectorDue = true;
    requestAnimationFrame(drawInspector);
  }
  function drawInspector() {
    inspectorDue = false;
    inspectorPanel.hidden = !inspectorShown();
    const state = inspectorShown() && loaded() ? ask(module._web_inspector) : null;
    lastPixelAt = state && state.pixel;
    placeLastPixel();
    if (!state) return;
    inspectorLive.setAttribute('aria-live', state.paused ? 'polite' : 'off');
    const notes = state.lines.slice(0, -1);
    while (inspectorNotes.children.length > notes.length) inspectorNotes.lastElementChild.remove();
    while (inspectorNotes.children.length < notes.length) inspectorNotes.append(document.createElement('li'));
    notes.forEach((line, k) => {
      const item = inspectorNotes.children[k];
      if (item.textContent !== line) item.textContent = line;
      item.classList.toggle('current', k === state.current);
      if (k === state.current) item.setAttribute('aria-current', 'step');
      else item.removeAttribute('aria-current');
    });
    const step = state.lines[state.lines.length - 1];
    if (inspectorStep.textContent !== step) inspectorStep.textContent = step;
  }
  // One CSS pixel outside the screen pixel, over the canvas: the emulated screen is not drawn on.
  function placeLastPixel() {
    lastPixel.hidden = !lastPixelAt || picture.width === 0;
    if (lastPixel.hidden) return;
    const across = canvas.clientWidth / picture.width, down = canvas.clientHeight / picture.height;
    lastPixel.style.left = canvas.offsetLeft + lastPixelAt.x * across - 1 + 'px';
    lastPixel.style.top = canvas.offsetTop + lastPixelAt.y * down - 1 + 'px';
    lastPixel.style.width = across + 2 + 'px';
    lastPixel.style.height = down + 2 + 'px';
  }
  function switchInspector() {
    inspectorOn = !inspectorOn;
    inspectorButton.setAttribute('aria-pressed', String(inspectorOn));
    if (loaded()) module._web_inspect(inspectorOn ? 1 : 0);
    inspectorLater();
  }
  inspectorButton.addEventListener('click', () => {
    switchInspector();
    backToScreen();
  });

  // --- Access: the keyboard's way out, touch keys, the magnifier switch ---------------------

  // The screen takes every key while it has the focus, Tab and Esc too; Ctrl+M, which no demo
  // reads, hands the focus back to the page, to the line that says so, and Tab goes on from there.
  // Alt+M turns the magnifier on and off, as in the window.
  const keysNote = document.getElementById('keys-note');
  const lensSwitch = document.getElementById('lens-switch');
  let lensOn = true;
  function switchLens() {
    lensOn = !lensOn;
    lensSwitch.setAttribute('aria-checked', String(lensOn));
    if (!lensOn) lensBox.hidden = true;
    else if (pointer) lensLater();
  }
  lensSwitch.addEventListener('click', () => {
    switchLens();
    backToScreen();
  });
  async function leaveScreen() {
    if (document.fullscreenElement) await document.exitFullscreen().catch(() => {});
    keysNote.focus();
  }
  const only = (event, modifier) => ['ctrlKey', 'altKey', 'shiftKey', 'metaKey'].every((m) => event[m] === (m === modifier));
  window.addEventListener('keydown', (event) => {
    if (event.target !== canvas) return;
    if (event.code === 'KeyM' && only(event, 'ctrlKey')) leaveScreen();
    else if (event.code === 'KeyM' && only(event, 'altKey')) switchLens();
    else if (event.code === 'KeyI' && only(event, 'altKey')) switchInspector();
    else return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);

  // A button of the files panel (Download, or a file opened or closed) leaves the keyboard with
  // the screen when it is done.
  fileList.addEventListener('click', (event) => {
    if (event.target.closest('button, summary')) setTimeout(backToScreen);
  });

  // Touch screens: a text field that raises the on-screen keyboard, whose characters go to the
  // program as keystrokes, and a row of the keys the demo reads, each a press and a release.
  const touchKeys = document.getElementById('touch-keys');
  const typeIn = document.getElementById('type-in');
  const keyNames = {
    Enter: 'Enter', Escape: 'Esc', Backspace: '⌫', ArrowLeft: '←', ArrowRight: '→', ArrowUp: '↑', ArrowDown: '↓',
    Home: 'Home', End: 'End', Delete: 'Del', PageDown: 'PgDn', KeyA: 'A', KeyZ: 'Z',
  };
  const keysOf = {
    linerast: ['Enter', 'Backspace'], circrast: ['Enter'], seedfill: ['Enter'], scale2d: ['Enter', 'Backspace'],
    rotate2d: ['Enter'], clip2d: ['Enter', 'Backspace'], horizon: ['Enter'], clip3d: ['Enter', 'Escape', 'Backspace'],
    shade3d: ['Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'ArrowDown', 'KeyA', 'KeyZ', 'Delete', 'PageDown', 'Home', 'End'],
  };
  // The key events as the keyboard gives them to the screen.
  function sendKey(code, key, down) {
    canvas.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', { code, key, bubbles: true, cancelable: true }));
  }
  function tap(code, key) {
    sendKey(code, key, true);
    sendKey(code, key, false);
  }
  function codeOf(character) {
    if (/^[a-z]$/i.test(character)) return 'Key' + character.toUpperCase();
    if (/^[0-9]$/.test(character)) return 'Digit' + character;
    return character === ' ' ? 'Space' : '';
  }
  for (const code of keysOf[demo] || []) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = keyNames[code];
    // A symbol is named in words; a key's own name is its name.
    if (/^(Arrow|Backspace)/.test(code)) button.setAttribute('aria-label', code.replace(/^Arrow/, 'Arrow '));
    const key = code.startsWith('Key') ? code.slice(3).toLowerCase() : code;
    // Held with the pointer, the key is held; from the keyboard, pressed and let go.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      sendKey(code, key, true);
    });
    const letGo = () => sendKey(code, key, false);
    button.addEventListener('pointerup', letGo);
    button.addEventListener('pointercancel', letGo);
    button.addEventListener('click', (event) => {
      if (event.detail === 0) tap(code, key);
    });
    touchKeys.append(button);
  }
  document.getElementById('keyboard').addEventListener('click', () => typeIn.focus());
  typeIn.addEventListener('input', () => {
    for (const character of typeIn.value) tap(codeOf(character), character);
    typeIn.value = '';
  });
  typeIn.addEventListener('keydown', (event) => {
    if (!['Enter', 'Backspace', 'Escape', 'Tab'].includes(event.key) || event.isComposing) return;
    event.preventDefault();
    tap(event.key, event.key);
  });
  typeIn.addEventListener('focus', showStatus);
  typeIn.addEventListener('blur', showStatus);

  // --- Look: the help as text ---------------------------------------------------------------

  // The help flows: lines of a paragraph are joined, indented lines (tables, lists, examples)
  // stay as they are. Its exit codes say what the end of a run means.
  let exitMeanings = new Map();
  // The settings (environment variables) and the window's keys are not the page's.
  function showHelp(help) {
    const text = help.split(/\nSettings:\n/)[0];
    helpBox.replaceChildren();
    let lines = [], indented = false;
    const flush = () => {
      if (lines.length === 0) return;
      const block = document.createElement(indented ? 'pre' : 'p');
      block.textContent = lines.join(indented ? '\n' : ' ');
      helpBox.append(block);
      lines = [];
    };
    for (const line of text.split('\n')) {
      const inward = /^\s/.test(line);
      if (line.trim() === '' || inward !== indented) flush();
      indented = inward;
      if (line.trim() !== '') lines.push(inward ? line : line.trim());
    }
    flush();
    exitMeanings = exitCodesOf(help);
  }
  // "  106  invalid numeric format: ..." and its indented continuation lines, under "Exit codes:".
  function exitCodesOf(text) {
    const meanings = new Map();
    const lines = text.split(/\r?\n/);
    let last = null;
    for (let at = lines.findIndex((line) => line.trim() === 'Exit codes:') + 1; at > 0 && at < lines.length && /^\s/.test(lines[at]); ++at) {
      const entry = /^ {2}(\d{1,3}) +(\S.*)$/.exec(lines[at]);
      if (entry) {
        last = { code: Number(entry[1]), words: entry[2] };
        meanings.set(last.code, [...(meanings.get(last.code) || []), last]);
      } else if (last) {
        last.words += ' ' + lines[at].trim();
      }
    }
    return meanings;
  }
  function exitMeaning(code) {
    const entries = exitMeanings.get(code);
    return entries ? ': ' + entries.map((e) => e.words).join('; or ') : '';
  }

  // --- Look: a page that cannot start says why ----------------------------------------------

  const trouble = document.getElementById('trouble');
  function cannotStart(words) {
    if (!trouble.hidden || api.state !== 'loading') return;
    trouble.textContent = words;
    trouble.hidden = false;
    // What the loader printed on its way is no help to a reader.
    noticeList.hidden = true;
    statusLine.textContent = 'not started';
    statusLine.className = 'failed';
  }
  function startable() {
    if (location.protocol === 'file:') {
      cannotStart('This page cannot start from a file on your disk: open it from a web server (for example ./run web) instead.');
    } else if (typeof WebAssembly !== 'object') {
      cannotStart('This browser cannot run the demo: it has no WebAssembly; a current browser can.');
    } else if (typeof rasterlabDemo !== 'function') {
      cannotStart(`The demo's program (${demo}.js) could not be loaded: the site is incomplete or the connection failed.`);
    }
    return trouble.hidden;
  }
  function aborted(why) {
    const text = String(why && why.message ? why.message : why);
    if (/fonts\.data|data file/i.test(text)) fontsFailed();
    else cannotStart(`The demo's program (${demo}.wasm) is missing or damaged on the server, so the demo cannot start.`);
  }
  const fontsFailed = () => cannotStart('The fonts (fonts.data) are missing or damaged on the server, so the demo cannot start.');
  window.addEventListener('error', (event) => {
    if (/fonts\.data|data file/i.test(String(event.message))) fontsFailed();
  });
  // Whatever else keeps it from starting, the page does not say "loading" for ever.
  setTimeout(() => cannotStart('The demo has not started after 10 seconds: the connection is slow or the site is incomplete; try reloading the page.'), 10000);

  // --- The module's side of the page -------------------------------------------------------

  const page = {
    program(name, help) {
      showHelp(help);
    },
    viewKeys(keys) {
      viewKey = keys;
      if (inspectorOn) module._web_inspect(1);
    },
    answer(value) {
      answered = value;
    },
    runStarts(runFolder) {
      folder = runFolder;
      api.exitCode = null;
      api.transcript = '';
      api.snaps = Object.create(null);
      noticeList.replaceChildren();
      if (slowRefused) notice(slowRefused);
      writeDataFile();
      if (!script) canvas.focus();
      return script;
    },
    show,
    cursor,
    slowMotion,
    slowStart,
    setState(state) {
      if (state === api.state) return;
      api.state = state;
      showStatus();
    },
    transcript(text) {
      api.transcript += text;
    },
    notice,
    snap(name) {
      api.snaps[name] = screen();
    },
    filesMayHaveChanged: refreshFiles,
    ended(code) {
      api.exitCode = code;
    },
    wake() {
      if (wakeUp) wakeUp();
    },
    sleep(ms) {
      return new Promise((resolve) => {
        let timer = null;
        wakeUp = () => {
          wakeUp = null;
          clearTimeout(timer);
          resolve();
        };
        if (ms >= 0) timer = setTimeout(wakeUp, ms);
      });
    },
  };

  fit();
  showStatus();
  // The object handed in becomes the module itself: its exports and file system appear on it
  // before the program starts.
  module = { rasterlabPage: page, print: notice, printErr: notice, onAbort: aborted, onRuntimeInitialized() {
    runtimeReady = true;
    fit();
  } };
  if (startable()) rasterlabDemo(module).catch(aborted);
})();
