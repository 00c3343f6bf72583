// The page of one program: runs it as with --window (the whole run on one
// screen, all input as keys), shows its screen filling the view and hands it
// the keys typed into the page; keeps the screen's text for screen readers.
//
// For tests, window.organclock tells where the run is: `shots` the points at
// which a headless run would have written a snapshot, `waiting` "line" or
// "key" while the program waits for keys (else ""), `keysPushed` the keys
// handed to it, `keysKept` those kept while it loaded, `screenText` the
// screen's text as the program last handed it, `ended` and `exitCode` at its
// end, `scale` and `factor` the screen's size (device pixels a pixel of the
// screen) and that of the picture drawn before the browser scales it.
(function () {
  'use strict';

  const program = document.body.dataset.program;
  const width = 640;
  const height = 480;
  const cellHeight = 16; // a text cell's: the cursor is its lowest rows
  // The program's screen, one canvas pixel a screen pixel: the source of
  // what is shown, and of what the tests read back.
  const screen = document.getElementById('screen');
  const context = screen.getContext('2d', { alpha: false });
  // What is shown: the screen drawn at a whole factor, scaled by the browser
  // to the size that fits.
  const view = document.getElementById('view');
  const viewContext = view.getContext('2d', { alpha: false });
  const cursorLayer = document.getElementById('cursor');
  const frame = document.getElementById('frame');
  const keysField = document.getElementById('keys');
  const region = document.getElementById('screen-text');
  const hintLine = document.getElementById('hint');
  const endedLine = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const againButton = document.getElementById('again');
  const saveButton = document.getElementById('save');
  const wholeSwitch = document.getElementById('whole');
  const printsList = document.getElementById('prints');
  const printSheet = document.getElementById('print-sheet');
  const touchBar = document.getElementById('touch');
  const typing = document.getElementById('typing');

  const image = context.createImageData(width, height);
  const imagePixels = new Uint32Array(image.data.buffer);
  const palette = new Uint32Array(16);

  const state = {
    run: 0,          // runs started in this page
    shots: 0,
    waiting: '',
    ended: false,
    exitCode: null,
    runtimeError: null,
    firstPromptMs: null, // from the start of loading to the first wait for keys
    lastKeyToWaitMs: null, // from the last key pushed to the next wait
    keysPushed: 0,   // keys handed to the program in this run
    keysKept: 0,     // keys typed before it had a screen, handed to it then
    screenText: '',
    scale: 0,
    factor: 1,
  };
  window.organclock = state;

  let module = null; // the running program
  let ready = false; // the program has shown its screen and waits for keys
  let kept = [];     // keys typed before then: {name} or {text}
  let wake = null;   // resolves the program's wait for a key
  let lastKeyAt = 0;
  let title = program;
  let drawn = false; // the screen holds a picture of the program's
  const printJobs = new Map(); // id -> {kind, pieces, offered}

  // ---- the cursor: a block over the canvas, blinking while a line is typed
  // (on for 250 ms, off for 250 ms: a CSS animation of its opacity, which the
  // browser runs without the page's scripts). A cursor that moved shows at
  // once and blinks from there.
  function stopBlink() {
    cursorLayer.classList.remove('blinking');
  }

  // The cursor's rectangle in the screen's pixels, as a share of the screen:
  // it scales with it.
  function setCursor(left, top, w, h, colour) {
    stopBlink();
    placeKeysField(w > 0 ? left : 0, w > 0 ? top + h - cellHeight : 0);
    if (w <= 0) {
      cursorLayer.style.visibility = 'hidden';
      return;
    }
    const c = palette[colour & 15];
    const style = cursorLayer.style;
    style.left = left / width * 100 + '%';
    style.top = top / height * 100 + '%';
    style.width = w / width * 100 + '%';
    style.height = h / height * 100 + '%';
    style.background = 'rgb(' + (c & 255) + ',' + ((c >> 8) & 255) + ',' + ((c >> 16) & 255) + ')';
    style.visibility = 'visible';
    void cursorLayer.offsetWidth; // the animation starts again
    cursorLayer.classList.add('blinking');
  }

  // The field the keys are typed into starts at the cursor's cell (at the
  // top left without a cursor): an input method shows its text there.
  function placeKeysField(left, top) {
    keysField.style.left = left / width * 100 + '%';
    keysField.style.top = Math.max(0, top) / height * 100 + '%';
  }

  // ---- the line under the canvas
  function showHint() {
    const dash = title.indexOf(' \u2014 ');
    let hint = hintLine.textContent;
    if (dash >= 0) {
      hint = title.slice(dash + 3);
    } else if (state.waiting === 'line') {
      hint = 'Type the answer; Enter ends it, Backspace takes back a character';
    } else if (state.waiting === 'key') {
      hint = 'Any key';
    }
    if (hint !== hintLine.textContent) {
      hintLine.textContent = hint;
      fit(); // the line may wrap otherwise
    }
  }

  // ---- the screen's text, for screen readers: a row an element, so that a
  // polite live region reads out the rows that are new or changed. A screen
  // that scrolled keeps its rows' elements: the rows that went off the top
  // are taken away, not read again.
  function showScreenText(text) {
    state.screenText = text;
    const lines = text.split('\n');
    while (lines.length > 0 && lines[lines.length - 1] === '') {
      lines.pop();
    }
    const rows = region.children;
    let shift = 0;
    let best = -1;
    for (let k = 0; k < rows.length; ++k) {
      let same = 0;
      for (let i = 0; k + i < rows.length && i < lines.length; ++i) {
        if (lines[i] !== '' && rows[k + i].textContent === lines[i]) {
          same += 1;
        }
      }
      if (same > best) {
        best = same;
        shift = k;
      }
    }
    for (let k = 0; k < shift; ++k) {
      region.firstElementChild.remove();
    }
    lines.forEach(function (line, i) {
      let row = rows[i];
      if (!row) {
        row = document.createElement('div');
        region.appendChild(row);
      }
      if (row.textContent !== line) {
        row.textContent = line;
      }
    });
    while (rows.length > lines.length) {
      region.lastElementChild.remove();
    }
  }

  // ---- downloads and printing
  function stamp() {
    const d = new Date();
    const two = function (n) { return String(n).padStart(2, '0'); };
    return '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  // A file of the pieces (byte arrays) `parts`.
  function download(name, parts, type) {
    const url = URL.createObjectURL(new Blob(parts, { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  const tableNames = { '19-days': 'the 19-day table', '24-hours': 'the 24-hour table' };

  // The browser's print dialog with the table as printed: the print job's
  // lines in a monospace font, alone on the paper.
  function printTable(job) {
    printSheet.textContent = new TextDecoder().decode(concat(job.pieces)).replace(/\r\n/g, '\n');
    document.body.classList.add('printing');
    try {
      window.print();
    } finally {
      document.body.classList.remove('printing');
    }
  }

  function concat(pieces) {
    const all = new Uint8Array(pieces.reduce(function (n, p) { return n + p.length; }, 0));
    let at = 0;
    for (const p of pieces) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  }

  // A printed table is offered once the program has stopped writing it: at
  // its next wait for keys, or at its end; beside it a button prints it.
  function offerPrints() {
    printJobs.forEach(function (job) {
      if (!job.offered) {
        job.offered = true;
        download(program + '-' + job.kind + '-' + stamp() + '.txt', job.pieces, 'text/plain;charset=utf-8');
        if (!job.button) {
          job.button = document.createElement('button');
          job.button.type = 'button';
          job.button.addEventListener('click', function () { printTable(job); });
          printsList.appendChild(job.button);
          printsList.hidden = false;
        }
        job.button.textContent = 'Print ' + (tableNames[job.kind] || 'the table');
        fit();
      }
    });
  }

  // ---- what the program calls (web/canvas_presenter.cpp, web/download_printer.cpp)
  globalThis.organclockPage = {
    setPalette(rgb) {
      for (let i = 0; i < 16; ++i) {
        palette[i] = (0xff << 24 | rgb[i * 3 + 2] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3]) >>> 0;
      }
    },
    put(heap, base, left, top, w, h) {
      for (let y = top; y < top + h; ++y) {
        let from = base + y * width + left;
        let to = y * width + left;
        for (let x = 0; x < w; ++x) {
          imagePixels[to++] = palette[heap[from++] & 15];
        }
      }
      context.putImageData(image, 0, 0, left, top, w, h);
      drawView(left, top, w, h);
      drawn = true;
    },
    cursor: setCursor,
    title(text) {
      title = text;
      document.title = text;
      showHint();
    },
    screenText: showScreenText,
    state(waiting, shots) {
      state.shots = shots;
      state.waiting = waiting === 1 ? 'line' : waiting === 2 ? 'key' : '';
      if (waiting) {
        const now = performance.now();
        if (state.firstPromptMs === null) {
          state.firstPromptMs = now;
        }
        if (lastKeyAt) {
          state.lastKeyToWaitMs = now - lastKeyAt;
        }
        if (!ready) {
          becomeReady();
        }
        offerPrints();
        showHint();
      }
    },
    nextKey() {
      return new Promise(function (resolve) { wake = resolve; });
    },
    savePicture(bytes) {
      download(program + '-' + stamp() + '.png', [bytes], 'image/png');
    },
    print(id, kind, piece) {
      const job = printJobs.get(id) || { pieces: [] };
      job.pieces.push(piece);
      job.kind = kind;
      job.offered = false;
      printJobs.set(id, job);
    },
  };

  // ---- keys: by name for those without a character (the program knows
  // which it takes), as characters for the rest. Until the program has a
  // screen they are kept, and handed to it once it waits for the first time.
  function wakeProgram() {
    lastKeyAt = performance.now();
    state.waiting = '';
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // Hands the program one key; true when it is one of its keys.
  function hand(key) {
    if (key.name !== undefined) {
      // The name as a C string in the program's memory (ccall would return a
      // promise while the program is suspended).
      const bytes = new TextEncoder().encode(key.name + '\0');
      const at = module._malloc(bytes.length);
      module.HEAPU8.set(bytes, at);
      const taken = module._organclock_named_key(at);
      module._free(at);
      if (taken !== 1) {
        return false;
      }
      state.keysPushed += 1;
      return true;
    }
    for (const ch of key.text) {
      module._organclock_character(ch.codePointAt(0));
      state.keysPushed += 1;
    }
    return true;
  }

  // Gives a key to the program, or keeps it while the program loads; false
  // when the program does not take it (the browser may have it).
  function give(key) {
    if (state.ended) {
      return false;
    }
    if (!ready) {
      kept.push(key);
      state.keysKept += 1;
      return true;
    }
    if (!hand(key)) {
      return false;
    }
    wakeProgram();
    return true;
  }

  // The site kept for offline use and installing (service-worker.js), once
  // the program runs: its fetches do not delay the first prompt.
  function keepSite() {
    if ('serviceWorker' in navigator && state.run === 1) {
      navigator.serviceWorker.register('service-worker.js').catch(function () {});
    }
  }

  function becomeReady() {
    ready = true;
    keepSite();
    frame.classList.remove('loading');
    frame.removeAttribute('aria-busy');
    saveButton.disabled = false;
    if (kept.length > 0) {
      // After this wait has suspended the program.
      queueMicrotask(function () {
        const keys = kept;
        kept = [];
        keys.forEach(hand);
        wakeProgram();
      });
    }
  }

  // Text as keys: characters, a line end as Enter; other control characters
  // give nothing.
  function giveText(text) {
    let chars = '';
    const flush = function () {
      if (chars) {
        give({ text: chars });
        chars = '';
      }
    };
    for (const ch of text.replace(/\r\n?/g, '\n')) {
      if (ch === '\n') {
        flush();
        give({ name: 'Enter' });
      } else if (ch >= ' ' && ch !== '\x7f') {
        chars += ch;
      }
    }
    flush();
  }

  function savePicture() {
    if (ready) {
      module._organclock_save_picture();
    }
  }

  // Keys go to the program from the screen, the touch bar's text field or
  // the page itself, while it runs; elsewhere (a button, a link, the
  // switch) and after the end, keys do what they do on any page.
  function takesKeys(target) {
    return !state.ended && (target === keysField || target === typing || target === document.body ||
      target === document.documentElement || target === null);
  }

  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'OS', 'Unidentified', 'Process', 'Dead', 'Compose']);

  document.addEventListener('keydown', function (event) {
    if (event.key === 'F12') {
      event.preventDefault();
      if (!event.repeat) {
        savePicture();
      }
      return;
    }
    if (!takesKeys(event.target) || event.isComposing || event.metaKey || modifierKeys.has(event.key)) {
      return;
    }
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ([...event.key].length === 1) {
      if ((!event.ctrlKey && !event.altKey) || altGraph) {
        event.preventDefault();
        give({ text: event.key });
      }
      return;
    }
    // Tab moves between the screen and the page's controls, unless the
    // program waits for a key, where Tab is one as on the PC (a line has no
    // use for it).
    if (event.key === 'Tab' && state.waiting !== 'key') {
      return;
    }
    const name = (event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') +
      (event.shiftKey ? 'Shift+' : '') + event.key;
    if (give({ name })) {
      event.preventDefault();
    }
  });

  // Text that comes as input rather than as keys (input methods, on-screen
  // keyboards, dictation, paste, drop) goes to the program character by
  // character, deletion as Backspace; the fields stay empty but while an
  // input method composes, which ends with its text.
  function takeInput(field) {
    field.addEventListener('beforeinput', function (event) {
      if (!takesKeys(field) || event.isComposing || event.inputType === 'insertCompositionText') {
        return;
      }
      const type = event.inputType;
      if (type === 'insertLineBreak' || type === 'insertParagraph') {
        event.preventDefault();
        give({ name: 'Enter' });
      } else if (type.startsWith('insert')) {
        event.preventDefault();
        const text = event.data !== null && event.data !== undefined ? event.data
          : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
        giveText(text);
      } else if (type === 'deleteContentBackward') {
        event.preventDefault();
        give({ name: 'Backspace' });
      } else {
        event.preventDefault(); // other deletions, undo, formats: the field stays empty
      }
    });
    field.addEventListener('paste', function (event) {
      if (takesKeys(field) && event.clipboardData) {
        event.preventDefault();
        giveText(event.clipboardData.getData('text/plain'));
      }
    });
    field.addEventListener('compositionstart', function () {
      field.classList.add('composing');
    });
    field.addEventListener('compositionend', function (event) {
      field.classList.remove('composing');
      field.value = '';
      if (takesKeys(field)) {
        giveText(event.data || '');
      }
    });
    // A browser that did not let its input be cancelled: what is in the field.
    field.addEventListener('input', function (event) {
      if (!event.isComposing && !field.classList.contains('composing') && field.value !== '') {
        const text = field.value;
        field.value = '';
        if (takesKeys(field)) {
          giveText(text);
        }
      }
    });
  }
  takeInput(keysField);
  takeInput(typing);

  // Touch bar buttons and key names
  const buttonKeys = { left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', enter: 'Enter', esc: 'Escape' };
  touchBar.addEventListener('pointerdown', function (event) {
    const name = event.target.dataset && event.target.dataset.key;
    if (name) {
      event.preventDefault(); // the focus stays where it is
      give({ name: buttonKeys[name] });
    }
  });

  // A click or tap on the screen gives it the focus (and a touch screen its
  // keyboard).
  frame.addEventListener('pointerdown', function (event) {
    if (event.target !== keysField) {
      event.preventDefault();
    }
  });
  frame.addEventListener('click', function () {
    keysField.focus({ preventScroll: true });
  });

  saveButton.addEventListener('click', function () {
    savePicture();
    keysField.focus({ preventScroll: true });
  });

  // A touch screen without a fine pointer (no mouse, likely no keyboard).
  if (navigator.maxTouchPoints > 0 && window.matchMedia && !window.matchMedia('(any-pointer: fine)').matches) {
    touchBar.hidden = false;
  }

  // ---- the size: the largest 4:3 size that fits above the lines under the
  // screen (as they wrap in this width); with "whole pixels", the largest
  // whole factor. At a whole factor the screen is shown as drawn; between
  // them it is drawn at a whole factor near the size and scaled smoothly by
  // the browser, so that every pixel row and column stays in sight, none
  // thicker than the others: below 2 at the next factor, scaled down (a
  // pixel one or two of the view's), above at the one below, scaled up by
  // less than half (a pixel's few rows more, spread evenly).
  function below() {
    let room = 0;
    for (const line of frame.parentElement.children) {
      if (line !== frame && !line.hidden) {
        const style = getComputedStyle(line);
        if (style.position !== 'absolute' && style.display !== 'none') {
          room += line.getBoundingClientRect().height + parseFloat(style.marginTop) +
            parseFloat(style.marginBottom);
        }
      }
    }
    return Math.ceil(room);
  }

  function drawView(left, top, w, h) {
    const k = state.factor;
    viewContext.drawImage(screen, left, top, w, h, left * k, top * k, w * k, h * k);
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = document.documentElement.clientWidth * ratio;
    const h = Math.max(1, document.documentElement.clientHeight - below()) * ratio;
    let scale = Math.min(w / width, h / height);
    if (wholeSwitch.checked && scale >= 1) {
      scale = Math.floor(scale);
    }
    // A factor a hair from a whole one is that one.
    if (Math.abs(scale - Math.round(scale)) < 1e-6) {
      scale = Math.round(scale);
    }
    const factor = scale >= 2 ? Math.floor(scale) : Math.max(1, Math.ceil(scale));
    state.scale = scale;
    frame.style.width = Math.floor(width * scale) / ratio + 'px';
    frame.style.height = Math.floor(height * scale) / ratio + 'px';
    frame.classList.toggle('whole', Number.isInteger(scale));
    if (factor !== state.factor || view.width !== width * factor) {
      state.factor = factor;
      view.width = width * factor;
      view.height = height * factor;
      viewContext.imageSmoothingEnabled = false;
      if (drawn) {
        drawView(0, 0, width, height);
      }
    }
  }

  wholeSwitch.checked = localStorage.getItem('organclock.wholePixels') === '1';
  wholeSwitch.addEventListener('change', function () {
    localStorage.setItem('organclock.wholePixels', wholeSwitch.checked ? '1' : '0');
    fit();
  });
  window.addEventListener('resize', fit);

  // ---- a run
  function ended(code) {
    if (state.ended) {
      return;
    }
    state.ended = true;
    state.exitCode = code;
    state.waiting = '';
    stopBlink();
    cursorLayer.style.visibility = 'hidden';
    frame.classList.remove('loading');
    frame.removeAttribute('aria-busy');
    offerPrints();
    endedText.textContent = 'The program has ended.' +
      (state.runtimeError !== null ? ' Runtime error ' + state.runtimeError : '');
    hintLine.textContent = '';
    endedLine.hidden = false;
    fit();
    againButton.focus();
  }

  function start() {
    state.run += 1;
    state.shots = 0;
    state.waiting = '';
    state.ended = false;
    state.exitCode = null;
    state.runtimeError = null;
    state.keysPushed = 0;
    state.keysKept = 0;
    ready = false;
    kept = [];
    printJobs.clear();
    printsList.replaceChildren();
    printsList.hidden = true;
    wake = null;
    lastKeyAt = 0;
    // The program first, so that its .wasm loads while the page gets ready.
    const options = {
      arguments: ['--window'],
      print: function (text) { console.log(text); },
      printErr: function (text) {
        const match = /^Runtime error (\d+)/.exec(text);
        if (match && state.runtimeError === null) {
          state.runtimeError = Number(match[1]);
        }
        console.error(text);
      },
      onExit: ended,
      onAbort: function () { ended(-1); },
    };
    module = options;
    OrganclockProgram(options).catch(function (error) {
      console.error(error);
      ended(-1);
    });
    endedLine.hidden = true;
    saveButton.disabled = true;
    frame.classList.add('loading');
    frame.setAttribute('aria-busy', 'true');
    hintLine.textContent = 'Loading ' + program + '\u2026';
    fit();
    keysField.focus({ preventScroll: true });
  }

  // The program's end unwinds it with an ExitStatus thrown from within the
  // resumed wait: that is the end (onExit has run), not an error.
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason && event.reason.name === 'ExitStatus') {
      event.preventDefault();
    }
  });
  window.addEventListener('error', function (event) {
    if (event.error && event.error.name === 'ExitStatus') {
      event.preventDefault();
    }
  });

  againButton.addEventListener('click', start);
  start();
})();
