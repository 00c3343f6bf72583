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
// screen) and that of the picture drawn before the browser scales it,
// `newBuild` once a new build of the site is ready (the page offers a reload).
//
// The page's module script (program.html) imports the program, emscripten's
// factory of it (PROGRAM.js, an ES module), and hands it to startPage().
import { screenView } from './page-view.js';
import { showRows, stamp, download, printTable } from './page-output.js';
import { listenForInput, showWorkingKeys } from './page-input.js';
import { programSettings } from './page-settings.js';

const program = document.body.dataset.program;
const width = 640;
const height = 480;
const cellHeight = 16; // a text cell's: the cursor is its lowest rows
// The program's screen, one canvas pixel a screen pixel: the source of
// what is shown, and of what the tests read back.
const screen = document.getElementById('screen');
const context = screen.getContext('2d', { alpha: false });
const cursorLayer = document.getElementById('cursor');
const frame = document.getElementById('frame');
const keysField = document.getElementById('keys');
const region = document.getElementById('screen-text');
const hintLine = document.getElementById('hint');
const endedLine = document.getElementById('ended');
const endedText = document.getElementById('ended-text');
const againButton = document.getElementById('again');
const saveButton = document.getElementById('save');
const printsList = document.getElementById('prints');
const notes = document.getElementById('notes');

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
  newBuild: false,
};
window.organclock = state;

// What is shown: the screen drawn at a whole factor near the size that
// fits, scaled by the browser (page-view.js).
const view = screenView(state);
const fit = view.fit;
// The program's options, as the page's switches and address give them.
const settings = programSettings();

let makeProgram = null; // the program's factory, from startPage()
let compiled = null; // the program's .wasm compiled, a promise: once a page, for every run
let module = null; // the running program
let ready = false; // the program has shown its screen and waits for keys
let kept = [];     // keys typed before then: {name} or {text}
let wake = null;   // resolves the program's wait for a key
let lastKeyAt = 0;
let title = program;
let workingKeys = 0; // where the program waits now: the keys that work (page-input.js)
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

// ---- the screen's text, for screen readers (page-output.js)
function showScreenText(text) {
  state.screenText = text;
  showRows(region, text);
}

// ---- notes beside the page's tools, in a polite status region: a new
// build ready to be loaded, text cut at its limit. A part a kind, the new
// build's first; nodes null takes the part away.
function setNote(kind, nodes) {
  let part = notes.querySelector('[data-note="' + kind + '"]');
  if (nodes === null) {
    if (part) {
      part.remove();
      fit();
    }
    return;
  }
  if (!part) {
    part = document.createElement('span');
    part.dataset.note = kind;
    if (kind === 'update') {
      notes.prepend(part);
    } else {
      notes.append(part);
    }
  }
  part.replaceChildren(' ', ...nodes);
  fit();
}

const tableNames = { '19-days': 'the 19-day table', '24-hours': 'the 24-hour table' };

// A printed table is offered once its job is complete: at the program's next
// input operation (printDone), or at its end; beside it a button prints it.
function offerPrints() {
  printJobs.forEach(function (job) {
    if (!job.offered) {
      job.offered = true;
      download(program + '-' + job.kind + '-' + stamp() + '.txt', job.pieces, 'text/plain;charset=utf-8');
      if (!job.button) {
        job.button = document.createElement('button');
        job.button.type = 'button';
        job.button.addEventListener('click', function () { printTable(job.pieces); });
        printsList.appendChild(job.button);
        printsList.hidden = false;
      }
      job.button.textContent = 'Print ' + (tableNames[job.kind] || 'the table');
      fit();
    }
  });
}

// ---- what the program calls (web/canvas_presenter.cpp, web/download_printer.cpp),
// handed to it in its options as `organclockPage`
const pageSide = {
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
    view.draw(left, top, w, h);
  },
  cursor: setCursor,
  title(text) {
    title = text;
    document.title = text;
    showHint();
  },
  screenText: showScreenText,
  keys(keys) {
    workingKeys = keys;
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
      if (!ready) {
        becomeReady();
      }
      if (showWorkingKeys(state.waiting, workingKeys)) {
        fit(); // the touch bar may be a row less or more
      }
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
  printDone: offerPrints,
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

// ---- the site kept for offline use and installing (service-worker.js),
// once the program runs: its fetches do not delay the first prompt. A new
// build's worker waits while this page is open; the page then says that a
// new version is ready, with a button that has it take over and reloads.
let reloadWhenTaken = false;

function offerNewBuild(registration) {
  if (state.newBuild) {
    return;
  }
  state.newBuild = true;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Reload';
  button.addEventListener('click', function () {
    const waiting = registration.waiting;
    if (waiting) {
      reloadWhenTaken = true;
      waiting.postMessage('take over');
    } else {
      location.reload();
    }
  });
  setNote('update', ['A new version is ready: ', button]);
}

function keepSite() {
  if (!('serviceWorker' in navigator) || state.run !== 1) {
    return;
  }
  const workers = navigator.serviceWorker;
  const controlled = workers.controller !== null; // by an older build's worker: not a first visit
  workers.register('service-worker.js').then(function (registration) {
    // A worker installed beside an active one is a new build's, waiting.
    const watch = function (worker) {
      if (worker) {
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && registration.active) {
            offerNewBuild(registration);
          }
        });
      }
    };
    if (registration.waiting && registration.active) {
      offerNewBuild(registration);
    }
    watch(registration.installing);
    registration.addEventListener('updatefound', function () { watch(registration.installing); });
    // A new build took over: asked for here (reload), or by another page,
    // where this one goes on with the build it has.
    workers.addEventListener('controllerchange', function () {
      if (reloadWhenTaken) {
        location.reload();
      } else if (controlled) {
        offerNewBuild(registration);
      }
    });
  }).catch(function () {});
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
// give nothing. Text given at once (a paste, an input method, a drop) is
// typed up to textLimit characters; the rest is left out, and the page says
// so (a program's answer takes 255 characters at most).
const textLimit = 4096;

function giveText(text) {
  let chars = '';
  const flush = function () {
    if (chars) {
      give({ text: chars });
      chars = '';
    }
  };
  let count = 0;
  let afterReturn = false;
  for (const ch of text) {
    if (count === textLimit) {
      flush();
      setNote('cut', ['Only the first ' + textLimit + ' characters of that text were typed.']);
      return;
    }
    count += 1;
    if (ch === '\n' && afterReturn) {
      afterReturn = false; // CR LF: one line end
      continue;
    }
    afterReturn = ch === '\r';
    if (ch === '\n' || ch === '\r') {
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

// What the page's input (page-input.js) hands the program; the note of text
// cut stays until the next text or run.
const input = {
  give,
  giveText(text) {
    setNote('cut', null);
    giveText(text);
  },
  savePicture,
  running() { return !state.ended; },
  waiting() { return state.waiting; },
};

// ---- a run
// The program's .wasm, fetched and compiled once a page: each run ("Start
// again") makes an instance of the same module, so that the page runs its
// own build's script and .wasm even once a new build is on the server.
function compileProgram() {
  if (compiled === null) {
    compiled = fetch(new URL(program + '.wasm', import.meta.url), { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) {
        throw new Error(program + '.wasm: ' + response.status + ' ' + response.statusText);
      }
      const copy = response.clone();
      const streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) : Promise.reject();
      // A server that does not say application/wasm: from the bytes.
      return streamed.catch(function () {
        return copy.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      });
    });
    compiled.catch(function () { compiled = null; }); // a later start tries again
  }
  return compiled;
}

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
  setNote('cut', null);
  printsList.replaceChildren();
  printsList.hidden = true;
  wake = null;
  lastKeyAt = 0;
  // The program first, so that its .wasm loads while the page gets ready.
  const options = {
    arguments: ['--window'].concat(settings.arguments()),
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
    // The program's instance made here, from the page's module.
    instantiateWasm: function (imports, receive) {
      compileProgram().then(function (wasm) {
        return WebAssembly.instantiate(wasm, imports);
      }).then(function (instance) {
        receive(instance);
      }).catch(function (error) {
        if (!error || error.name !== 'ExitStatus') {
          console.error(error);
          ended(-1);
        }
      });
      return {}; // its exports come with receive()
    },
    organclockPage: pageSide,
  };
  module = options;
  makeProgram(options).catch(function (error) {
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

// Runs the program that `factory` (emscripten's, MODULARIZE) makes, now and
// at each "Start again", with the page's keys.
export function startPage(factory) {
  makeProgram = factory;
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
  listenForInput(input);
}
