// The page of one program: runs it as with --window (the whole run on one
// screen, all input as keys), shows its screen in the canvas and hands it the
// keys typed into the page.
//
// For tests, window.organclock tells where the run is: `shots` the points at
// which a headless run would have written a snapshot, `waiting` "line" or "key" while the program waits for
// keys (else ""), `keysPushed` the keys handed to it, `ended` and `exitCode`
// at its end.
(function () {
  'use strict';

  const program = document.body.dataset.program;
  const width = 640;
  const height = 480;
  const screen = document.getElementById('screen');
  const context = screen.getContext('2d', { alpha: false });
  const cursorLayer = document.getElementById('cursor');
  const cursorContext = cursorLayer.getContext('2d');
  const frame = document.getElementById('frame');
  const hintLine = document.getElementById('hint');
  const endedLine = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const againButton = document.getElementById('again');
  const saveButton = document.getElementById('save');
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
  };
  window.organclock = state;

  let module = null; // the running program
  let wake = null;   // resolves the program's wait for a key
  let lastKeyAt = 0;
  let title = program;
  const printJobs = new Map(); // id -> {kind, pieces, offered}

  // ---- the cursor: a layer over the canvas, blinking while a line is typed
  // (on for 250 ms, off for 250 ms: a CSS animation of its opacity, which the
  // browser runs without the page's scripts). A cursor that moved shows at
  // once and blinks from there.
  function stopBlink() {
    cursorLayer.classList.remove('blinking');
  }

  function setCursor(left, top, w, h, colour) {
    cursorContext.clearRect(0, 0, width, height);
    stopBlink();
    if (w <= 0) {
      cursorLayer.style.visibility = 'hidden';
      return;
    }
    const c = palette[colour & 15];
    cursorContext.fillStyle = 'rgb(' + (c & 255) + ',' + ((c >> 8) & 255) + ',' + ((c >> 16) & 255) + ')';
    cursorContext.fillRect(left, top, w, h);
    cursorLayer.style.visibility = 'visible';
    void cursorLayer.offsetWidth; // the animation starts again
    cursorLayer.classList.add('blinking');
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

  // ---- downloads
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

  // A printed table is offered once the program has stopped writing it: at
  // its next wait for keys, or at its end.
  function offerPrints() {
    printJobs.forEach(function (job) {
      if (!job.offered) {
        job.offered = true;
        download(program + '-' + job.kind + '-' + stamp() + '.txt', job.pieces, 'text/plain;charset=utf-8');
      }
    });
  }

  // ---- what the program calls (web/canvas_window.cpp, web/download_printer.cpp)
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
    },
    cursor: setCursor,
    title(text) {
      title = text;
      document.title = text;
      showHint();
    },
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

  // ---- keys
  function running() {
    return module !== null && !state.ended && module.calledRun;
  }

  function wakeProgram() {
    lastKeyAt = performance.now();
    state.waiting = '';
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  function pushKey(code, scan) {
    if (!running()) {
      return;
    }
    module._organclock_key(code, scan);
    state.keysPushed += 1;
    wakeProgram();
  }

  function pushText(text) {
    if (!running()) {
      return;
    }
    for (const ch of text) {
      module._organclock_character(ch.codePointAt(0));
      state.keysPushed += 1;
    }
    wakeProgram();
  }

  function savePicture() {
    if (module !== null) {
      module._organclock_save_picture();
    }
  }

  // Keys without a character: [code, scan], as the window gives them.
  const namedKeys = {
    Enter: [13, 0], Escape: [27, 0], Backspace: [8, 0], Tab: [9, 0],
    Home: [0, 71], ArrowUp: [0, 72], PageUp: [0, 73], ArrowLeft: [0, 75],
    ArrowRight: [0, 77], End: [0, 79], ArrowDown: [0, 80], PageDown: [0, 81],
    Insert: [0, 82], Delete: [0, 83],
  };
  for (let n = 1; n <= 10; ++n) {
    namedKeys['F' + n] = [0, 58 + n];
  }
  const buttonKeys = { left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', enter: 'Enter', esc: 'Escape' };

  document.addEventListener('keydown', function (event) {
    if (event.target === typing && !namedKeys[event.key]) {
      return; // the text field types its characters through its input events
    }
    if (event.key === 'F12') {
      event.preventDefault();
      if (!event.repeat) {
        savePicture();
      }
      return;
    }
    const named = namedKeys[event.key];
    if (named && !event.altKey && !event.metaKey && !(event.ctrlKey && event.key !== 'Enter')) {
      event.preventDefault();
      pushKey(named[0], named[1]);
      return;
    }
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ([...event.key].length === 1 && ((!event.ctrlKey && !event.metaKey && !event.altKey) || altGraph)) {
      event.preventDefault();
      pushText(event.key);
    }
  });

  // An on-screen keyboard's Backspace in the empty field.
  typing.addEventListener('beforeinput', function (event) {
    if (event.inputType === 'deleteContentBackward' && typing.value === '') {
      event.preventDefault();
      pushKey(8, 0);
    }
  });

  typing.addEventListener('input', function () {
    pushText(typing.value);
    typing.value = '';
  });

  touchBar.addEventListener('pointerdown', function (event) {
    const name = event.target.dataset && event.target.dataset.key;
    if (name) {
      event.preventDefault(); // the focus stays where it is
      const key = namedKeys[buttonKeys[name]];
      pushKey(key[0], key[1]);
    }
  });

  saveButton.addEventListener('click', function () {
    savePicture();
    screen.focus();
  });

  // A touch screen without a fine pointer (no mouse, likely no keyboard).
  if (navigator.maxTouchPoints > 0 && window.matchMedia && !window.matchMedia('(any-pointer: fine)').matches) {
    touchBar.hidden = false;
  }

  // ---- the size: the largest whole factor that fits, else scaled down;
  // the lines under the canvas (as they wrap in this width) fit too.
  function below() {
    let room = 0;
    for (const line of frame.parentElement.children) {
      if (line !== frame && !line.hidden) {
        const style = getComputedStyle(line);
        room += line.getBoundingClientRect().height + parseFloat(style.marginTop) +
          parseFloat(style.marginBottom);
      }
    }
    return Math.ceil(room);
  }

  function fit() {
    const w = document.documentElement.clientWidth;
    const h = Math.max(1, document.documentElement.clientHeight - below());
    const whole = Math.floor(Math.min(w / width, h / height));
    const scale = whole >= 1 ? whole : Math.min(w / width, h / height);
    frame.style.width = Math.floor(width * scale) + 'px';
    frame.style.height = Math.floor(height * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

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
    printJobs.clear();
    wake = null;
    lastKeyAt = 0;
    endedLine.hidden = true;
    hintLine.textContent = '';
    fit();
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
    screen.focus();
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
