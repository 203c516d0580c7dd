// A demo page: the program's module (DEMO.js, DEMO.wasm) runs with the canvas as its screen and
// the page's keyboard, or from ?script=, and the page shows its help, its files and its end.
// window.rasterlab is the page's contract with tests and with pages that embed a demo.
'use strict';

(function () {
  const demo = document.body.dataset.demo;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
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

  // --- The canvas --------------------------------------------------------------------------

  // 4:3 as a VGA monitor shows it, as the window fits it (the module works it out): the screen
  // takes what the page leaves beside the narrowest panel, the panel the rest.
  const panelWidth = 20;   // rem, as in style.css
  function fit() {
    if (!module || typeof module._web_fit_width !== 'function') return;
    const ratio = window.devicePixelRatio || 1;
    const main = screenBox.parentElement, layout = getComputedStyle(main);
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const beside = window.matchMedia('(max-width: 900px)').matches ? 0 : panelWidth * rem + parseFloat(layout.columnGap);
    const wide = main.clientWidth - parseFloat(layout.paddingLeft) - parseFloat(layout.paddingRight) - beside;
    const high = Math.max(240, window.innerHeight - screenBox.getBoundingClientRect().top - 16);
    const width = module._web_fit_width(Math.max(320, wide) * ratio, high * ratio, canvas.width);
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = width * 3 / 4 / ratio + 'px';
    placeCursor();
  }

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
  let picture = null;
  let paintDue = false;
  function show(rgba, width, height, firstRow, rows) {
    if (!picture || picture.width !== width || picture.height !== height) picture = new ImageData(width, height);
    picture.data.set(rgba, firstRow * width * 4);
    if (paintDue) return;
    paintDue = true;
    requestAnimationFrame(paint);
  }
  function paint() {
    paintDue = false;
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
      fit();
    }
    context.putImageData(picture, 0, 0);
    if (pointer) lensLater();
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
    if (api.state === 'ended') words += ' with exit code ' + api.exitCode;
    else if (!script && document.activeElement !== canvas) words += ' (click the screen to type)';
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
      summary.append(save);
      const text = document.createElement('pre');
      text.textContent = cp866.decode(all[path]);
      details.append(summary, text);
      item.append(details);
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
    const picture = pointer && screen();
    if (!picture || picture.width === 0) {
      lensBox.hidden = true;
      return;
    }
    const { x, y } = pixelUnder(picture);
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
    slowButton.setAttribute('aria-pressed', String(on));
    pauseButton.setAttribute('aria-pressed', String(paused));
    let nearest = 0;
    speeds.forEach((v, k) => { if (Math.abs(v - speed) < Math.abs(speeds[nearest] - speed)) nearest = k; });
    speedSlider.value = nearest;
    speedValue.textContent = speed + ' px/s';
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

  // --- The module's side of the page -------------------------------------------------------

  const page = {
    program(name, help) {
      helpBox.textContent = help;
    },
    viewKeys(keys) {
      viewKey = keys;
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
  module = { rasterlabPage: page, print: notice, printErr: notice, onRuntimeInitialized() {
    runtimeReady = true;
    fit();
  } };
  rasterlabDemo(module);
})();
