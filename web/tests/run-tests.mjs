// The web build's tests, each compared with the native build (the oracle):
//
//  1. the unit tests built for WebAssembly, in node;
//  2. both programs built for node, run headless on the scripts of the
//     native window tests: exit codes and every snapshot, decoded, equal to
//     the native program's;
//  3. the pages in Debian's headless chromium, driven by puppeteer-core: the
//     same scripts typed as keys; at every wait for keys the canvas (read
//     back at 1x) equals the native snapshot of that point, pixel for pixel;
//     the printed tables' downloads equal the native print jobs byte for
//     byte; F12 downloads a PNG that decodes to the native snapshot; the end
//     of the program and "Start again".
//
//   node web/tests/run-tests.mjs NATIVE_BIN_DIR BUILD_WEB_DIR
//
// Prints a line a check and the measurements, then "N passed, N failed";
// exits non-zero when a check failed.
import { spawnSync } from 'node:child_process';
import { chmodSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync, inflateSync } from 'node:zlib';
import { serve } from '../serve.mjs';

const [nativeBin, buildWeb] = process.argv.slice(2).map((p) => p && resolve(p));
if (!nativeBin || !buildWeb) {
  console.error('usage: node run-tests.mjs NATIVE_BIN_DIR BUILD_WEB_DIR');
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), 'organclock-web-'));
let passed = 0;
let failed = 0;
const measurements = [];
let KnownDevices; // puppeteer-core's, once it is loaded

function check(ok, what, detail = '') {
  if (ok) {
    passed += 1;
    console.log(`ok    ${what}`);
  } else {
    failed += 1;
    console.log(`FAIL  ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

// ---- PNG files: palette pictures, any filter ---------------------------------

// A palette picture gives its palette and indices; an RGB or RGBA one (8
// bits a channel: screenshots) its RGBA bytes.
function decodePng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) {
    throw new Error('not a PNG file');
  }
  let pos = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colourType: body[9] };
    } else if (type === 'PLTE') {
      palette = Buffer.from(body);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[header && header.colourType];
  if (!channels || (header.colourType === 3 && !palette) || (channels > 1 && header.depth !== 8)) {
    throw new Error('not a palette, RGB or RGBA picture');
  }
  const raw = inflateSync(Buffer.concat(data));
  const { width, height, depth } = header;
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) >> 3); // bytes from a pixel to the one before it
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? out[x - step] : 0;
      const b = up[x];
      const c = x >= step ? up[x - step] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  if (channels > 1) {
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let i = 0; i < width * height; ++i) {
      rows.copy(rgba, i * 4, i * channels, i * channels + 3);
    }
    return { ...header, rgba };
  }
  const indices = new Uint8Array(width * height);
  const perByte = 8 / depth;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = rows[y * stride + Math.floor(x / perByte)];
      const shift = 8 - depth * ((x % perByte) + 1);
      indices[y * width + x] = (byte >> shift) & ((1 << depth) - 1);
    }
  }
  return { ...header, palette, indices };
}

function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && a.depth === b.depth &&
    a.palette.equals(b.palette) && Buffer.from(a.indices).equals(Buffer.from(b.indices));
}

// Pixels of `rgba` (the canvas) that are not the picture's colours.
function differingPixels(rgba, picture) {
  let count = 0;
  for (let i = 0; i < picture.indices.length; ++i) {
    const p = picture.indices[i] * 3;
    if (rgba[i * 4] !== picture.palette[p] || rgba[i * 4 + 1] !== picture.palette[p + 1] ||
        rgba[i * 4 + 2] !== picture.palette[p + 2] || rgba[i * 4 + 3] !== 255) {
      count += 1;
    }
  }
  return count;
}

// ---- the scripts, as the native window tests type them -----------------------

const right = '\x1b[C';
const birthEntry = '1950\n1\n1\n0\n2000\n';
const runs = [
  {
    name: 'birth-tables, the typical run',
    program: 'birth-tables',
    input: birthEntry + 'x' + right + '\r\x1bz' + '1\n1\nName\nFamily\nn\n\n' + '1\n1\n' + 'x' + right + '\r\x1b' +
      'seen\n' + 'n\n\n',
    picture: 5, // F12 at the wait after this many Enters: the year chart
    again: 'Enter', // "Start again" from the keyboard, with this key
    pictureAtEnd: true, // F12 after the end
  },
  {
    name: 'birth-tables, both tables printed, names edited',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\n' + 'Иван\b\x7fня\n' + 'Family\n' + 'P\n\n' + '1\n1\nx\x1b\n' + 'P\n\n',
    prints: ['19-days', '24-hours'],
  },
  {
    name: 'birth-tables, letters at a number prompt',
    program: 'birth-tables',
    input: 'abc\n',
    closeKey: 'x',
    again: ' ',
  },
  {
    name: 'organ-pictures, the typical run',
    program: 'organ-pictures',
    input: '1899\n1990\nx\n\x1b\n',
    picture: 2,
  },
  {
    // Characters typed into the page's text field, the other keys its buttons.
    name: 'organ-pictures on a touch screen',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + right + right + '\x1b[A\x1b[B\x1b[D\n\x1b\n',
    touch: true,
  },
  {
    // Each word composed by an input method on the screen, deletion as an
    // on-screen keyboard sends it; Enter, Esc and the arrows as keys.
    name: 'birth-tables, answers from an input method on the screen',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\n' + 'Иван\b\x7fня\n' + 'Family\n' + 'n\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    via: 'compose',
  },
  {
    // Text inserted into the touch screen's field (an on-screen keyboard,
    // dictation), deletion as the keyboard sends it.
    name: 'organ-pictures on a touch screen, text inserted into its field',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + right + '\x1b[B\n\x1b\n',
    touch: true,
    via: 'insert',
  },
  {
    name: 'organ-pictures, text inserted on the screen',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + right + '\x1b[B\n\x1b\n',
    via: 'insert',
  },
  {
    name: 'organ-pictures on a touch screen, an input method composing in its field',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + right + '\x1b[B\n\x1b\n',
    touch: true,
    via: 'compose',
  },
  {
    // Each answer pasted with its line end.
    name: 'birth-tables, answers pasted',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\nName\nFamily\nn\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    via: 'paste',
  },
  {
    // The first answer typed while the .wasm is held back: kept, and given
    // to the program once it waits.
    name: 'organ-pictures, the year typed while it loads',
    program: 'organ-pictures',
    input: '1990\nx\n\x1b\n',
    heldBack: 5,
  },
  {
    // The nineteen-day table of a family whose name reads like the 24-hour
    // table's heading: its download is still named for the nineteen days.
    name: 'birth-tables, a family name that reads like the 24-hour table\'s heading',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\nName\nactivity for 24 hours\nP\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    prints: ['19-days'],
  },
];

// The script as keys: [kind, value], kind "key" (a named key) or "char".
function keysOf(input) {
  const keys = [];
  const chars = [...input];
  for (let i = 0; i < chars.length; ++i) {
    const c = chars[i];
    if (c === '\x1b') {
      const arrow = { A: 'ArrowUp', B: 'ArrowDown', C: 'ArrowRight', D: 'ArrowLeft' }[chars[i + 2]];
      if ((chars[i + 1] === '[' || chars[i + 1] === 'O') && arrow) {
        keys.push(['key', arrow]);
        i += 2;
      } else {
        keys.push(['key', 'Escape']);
      }
    } else if (c === '\r' || c === '\n') {
      keys.push(['key', 'Enter']);
      if (c === '\r' && chars[i + 1] === '\n') {
        i += 1;
      }
    } else if (c === '\b' || c === '\x7f') {
      keys.push(['key', 'Backspace']);
    } else {
      keys.push(['char', c]);
    }
  }
  return keys;
}

// An lp stand-in keeping each job as job-1, job-2, ... in `folder`, numbered
// in the order the program started them (by process id), whatever order
// their shells run in under load; `work` holds the jobs until they are whole.
// The program keeps each lp until its end, so every lp of the run has
// started when the first one numbers its job.
const fakeLp = (folder, work) => `#!/bin/sh
: > '${work}'/started-$$
cat > '${work}'/job-$$
n=1
for started in '${work}'/started-*; do
    [ "\${started##*-}" -lt $$ ] && n=$((n + 1))
done
mv '${work}'/job-$$ '${folder}'/job-$n
`;

// The native program's headless run of the script: exit code, snapshots, print jobs.
function nativeRun(run, index) {
  const dir = join(work, `native-${index}`);
  const shots = join(dir, 'shots');
  const jobs = join(dir, 'jobs');
  const bin = join(dir, 'bin');
  const lpWork = join(dir, 'lp-work');
  for (const d of [shots, jobs, bin, lpWork]) mkdirSync(d, { recursive: true });
  writeFileSync(join(bin, 'lp'), fakeLp(jobs, lpWork));
  chmodSync(join(bin, 'lp'), 0o755);
  const result = spawnSync(join(nativeBin, run.program), ['--window'], {
    input: run.input,
    env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots, PATH: bin + ':' + process.env.PATH },
    timeout: 60000,
  });
  const files = readdirSync(shots).sort();
  return {
    exitCode: result.status,
    pictures: files.map((f) => decodePng(readFileSync(join(shots, f)))),
    jobs: readdirSync(jobs).sort().map((f) => readFileSync(join(jobs, f))),
  };
}

// ---- 1. unit tests in node ----------------------------------------------------

function unitTests() {
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', join(buildWeb, 'node', 'web_unit_tests.js')], {
    encoding: 'utf8',
    timeout: 120000,
  });
  const summary = /\[  PASSED  \] (\d+) tests?/.exec(result.stdout);
  check(result.status === 0, `unit tests in node${summary ? ` (${summary[1]} tests)` : ''}`,
    (result.stdout + result.stderr).split('\n').filter((l) => l.includes('FAILED') || l.includes('Failure')).join('; ') ||
      `exit code ${result.status}`);
}

// ---- 2. the programs in node, headless ------------------------------------------

function nodeRun(run, index, native) {
  const shots = join(work, `node-${index}`);
  mkdirSync(shots, { recursive: true });
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', join(buildWeb, 'node', `${run.program}.js`), '--window'], {
    input: run.input,
    env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots },
    timeout: 60000,
  });
  check(result.status === native.exitCode, `node: ${run.name}: exit code ${native.exitCode}`, `got ${result.status}: ${result.stderr}`);
  const files = readdirSync(shots).sort();
  check(files.length === native.pictures.length, `node: ${run.name}: ${native.pictures.length} snapshots`, `got ${files.length}`);
  const differing = files.filter((f, i) => i < native.pictures.length && !samePicture(decodePng(readFileSync(join(shots, f))), native.pictures[i]));
  check(differing.length === 0, `node: ${run.name}: every snapshot decodes to the native one`, differing.join(' '));
}

// ---- 3. the pages in headless chromium --------------------------------------------

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

async function pageTests(natives) {
  let puppeteer;
  try {
    ({ default: puppeteer, KnownDevices } = await import('puppeteer-core'));
  } catch (error) {
    check(false, 'puppeteer-core is installed (npm ci in web/)', String(error));
    return;
  }
  const executablePath = findChromium();
  if (!check(executablePath !== null, 'chromium is on PATH')) return;
  const { server, port } = await serve(join(buildWeb, 'site'), 0);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1400,1100'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // A browser of its own, with its downloads followed.
  const launch = async () => {
    const browser = await puppeteer.launch({
      executablePath,
      headless: true,
      args,
      userDataDir: mkdtempSync(join(work, 'profile-')),
      defaultViewport: { width: 1400, height: 1100 },
    });
    const browserSession = await browser.target().createCDPSession();
    const downloads = new Map(); // guid -> {name, done}
    const waiters = [];
    browserSession.on('Browser.downloadWillBegin', (e) => downloads.set(e.guid, { name: e.suggestedFilename, state: 'inProgress' }));
    browserSession.on('Browser.downloadProgress', (e) => {
      const d = downloads.get(e.guid);
      if (d && (e.state === 'completed' || e.state === 'canceled')) {
        d.state = e.state;
        waiters.splice(0).forEach((w) => w());
      }
    });
    // Resolves once `count` downloads of this run are finished.
    const downloadsDone = (count, timeoutMs = 20000) => new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`${count} downloads not finished`)), timeoutMs);
      const look = () => {
        if ([...downloads.values()].filter((d) => d.state !== 'inProgress').length >= count) {
          clearTimeout(timer);
          done();
        } else {
          waiters.push(look);
        }
      };
      look();
    });
    return { browser, browserSession, downloads, downloadsDone };
  };
  // The runs in a few browsers side by side, each browser's runs one after
  // the other; the page's other checks in a browser of their own beside them.
  const browsers = 3;
  const group = async (indices) => {
    const { browser, browserSession, downloads, downloadsDone } = await launch();
    try {
      for (const index of indices) {
        const run = runs[index];
        const native = natives[index];
        const folder = join(work, `downloads-${index}`);
        mkdirSync(folder, { recursive: true });
        downloads.clear();
        await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
        try {
          await pageRun(browser, port, run, native, folder, downloads, downloadsDone);
        } catch (error) {
          check(false, `page: ${run.name}: runs through`, String(error && error.stack || error));
        }
      }
    } finally {
      await browser.close();
    }
  };
  const others = async () => {
    const { browser } = await launch();
    try {
      await screenSizes(browser, port);
      await keysElsewhere(browser, port);
      await screenText(browser, port);
      await accessibility(browser, port);
      await idleMeasurement(browser, port);
      await offline(browser, new Map([['organ-pictures', natives[runs.findIndex((r) => r.program === 'organ-pictures')].pictures[0]]]));
    } finally {
      await browser.close();
    }
  };
  try {
    const groups = Array.from({ length: browsers }, () => []);
    runs.forEach((run, index) => groups[index % browsers].push(index));
    await Promise.all([...groups.map(group), others()]);
  } finally {
    server.close();
  }
}

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// A key as a touch screen's user gives it: a tap on the page's button for it,
// or typed into the page's text field (Backspace there too).
const touchButtons = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', Enter: 'enter', Escape: 'esc' };
async function touchKey(page, kind, value) {
  if (kind === 'key' && touchButtons[value]) {
    await page.tap(`#touch [data-key=${touchButtons[value]}]`);
  } else {
    await page.focus('#typing');
    await page.keyboard.press(value);
  }
}

// The next action of the script from key `at` on, as the page is given it:
// a named key pressed (or tapped on a touch screen), a character typed; with
// `via` and where the program waits for a line, the characters up to the
// next named key composed by an input method ("compose"), inserted at once
// ("insert") or pasted with the line end after them ("paste"), and Backspace
// as an on-screen keyboard deletes ("delete"). `count` keys in all.
function actionAt(run, keys, at, waiting) {
  const [kind, value] = keys[at];
  if (kind === 'char' && run.via && waiting === 'line') {
    let text = value;
    let end = at + 1;
    while (end < keys.length && keys[end][0] === 'char') {
      text += keys[end++][1];
    }
    let count = [...text].length;
    let enters = 0;
    if (run.via === 'paste' && keys[end] && keys[end][1] === 'Enter') {
      text += '\n';
      end += 1;
      count += 1;
      enters = 1;
    }
    return { how: run.via, text, count, enters, end };
  }
  if (kind === 'key' && value === 'Backspace' && (run.via === 'compose' || run.via === 'insert')) {
    return { how: 'delete', count: 1, enters: 0, end: at + 1 };
  }
  return { how: kind, value, count: 1, enters: kind === 'key' && value === 'Enter' ? 1 : 0, end: at + 1 };
}

async function act(page, session, run, action) {
  const field = run.touch ? '#typing' : '#keys';
  if (action.how !== 'key' && action.how !== 'char' && run.touch) {
    await page.focus(field);
  }
  if (action.how === 'compose') {
    const chars = [...action.text];
    for (let n = 1; n <= chars.length; ++n) {
      const text = chars.slice(0, n).join('');
      await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await session.send('Input.insertText', { text: action.text });
  } else if (action.how === 'insert') {
    await session.send('Input.insertText', { text: action.text });
  } else if (action.how === 'paste') {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, action.text);
  } else if (action.how === 'delete') {
    // An on-screen keyboard's key names no key: the field gets its deletion.
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', windowsVirtualKeyCode: 8 });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 8 });
  } else if (run.touch) {
    await touchKey(page, action.how, action.value);
  } else if (action.how === 'key') {
    await page.keyboard.press(action.value);
  } else {
    await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: action.value, text: action.value, unmodifiedText: action.value });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: action.value });
  }
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

async function pageRun(browser, port, run, native, folder, downloads, downloadsDone) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (run.touch) {
    await page.emulate(KnownDevices['Pixel 5']);
  }
  // From the network, as at a first visit (the service worker is tested on its own).
  await page.setBypassServiceWorker(true);
  const keys = keysOf(run.input);
  let pushed = 0;
  let next = 0;
  if (run.heldBack) {
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((done) => { release = done; });
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) {
        held.then(() => request.continue());
      } else {
        request.continue();
      }
    });
    await page.goto(`http://127.0.0.1:${port}/${run.program}.html`, { waitUntil: 'domcontentloaded' });
    const loading = await page.evaluate(() => ({
      hint: document.getElementById('hint').textContent,
      busy: document.getElementById('frame').getAttribute('aria-busy'),
      shown: getComputedStyle(document.getElementById('frame'), '::after').content,
      save: document.getElementById('save').disabled,
    }));
    check(loading.hint === `Loading ${run.program}\u2026` && loading.busy === 'true' && loading.shown === '"Loading\u2026"' && loading.save,
      `page: ${run.name}: the page shows that it loads, its save button off`, JSON.stringify(loading));
    await page.keyboard.press('F12');
    await page.click('#save');
    while (pushed < run.heldBack) {
      const action = actionAt(run, keys, next, 'line');
      await act(page, session, run, action);
      pushed += action.count;
      next = action.end;
    }
    const kept = await page.evaluate(() => [window.organclock.keysKept, window.organclock.keysPushed, window.organclock.waiting]);
    check(kept[0] === run.heldBack && kept[1] === 0 && kept[2] === '', `page: ${run.name}: the ${run.heldBack} keys typed while it loads are kept`, JSON.stringify(kept));
    release();
  } else {
    await page.goto(`http://127.0.0.1:${port}/${run.program}.html`);
  }
  await page.waitForFunction(() => window.organclock && window.organclock.waiting !== '', { timeout: 20000 });
  if (!run.heldBack) {
    const firstPrompt = await page.evaluate(() => window.organclock.firstPromptMs);
    measurements.push(`${run.program}: load to the first prompt ${firstPrompt.toFixed(0)} ms (${run.name})`);
  }
  if (run.via && !run.touch) {
    await page.click('#frame'); // the screen has the focus
  }

  const compared = new Set();
  let mismatches = [];
  let enters = 0;
  let saved = false;
  // Waits until the program has taken every key sent and waits for more (or ended).
  const settle = () => page.waitForFunction(
    (n) => window.organclock.ended || (window.organclock.waiting !== '' && window.organclock.keysPushed === n),
    { timeout: 20000 }, pushed);
  const compareNow = async () => {
    const shot = await page.evaluate(() => window.organclock.shots);
    if (compared.has(shot)) return shot;
    compared.add(shot);
    const picture = native.pictures[shot - 1];
    if (!picture) {
      mismatches.push(`point ${shot}: no native snapshot`);
      return shot;
    }
    const differing = differingPixels(await canvasPixels(page), picture);
    if (differing > 0) mismatches.push(`point ${shot}: ${differing} pixels`);
    return shot;
  };
  const savedPicture = async (what, picture) => {
    await downloadsDone(1);
    const file = [...downloads.values()][0];
    check(/^[a-z-]+-\d{8}-\d{6}\.png$/.test(file.name) && file.name.startsWith(run.program + '-'),
      `page: ${run.name}: F12 ${what} downloads ${run.program}-YYYYMMDD-HHMMSS.png`, file.name);
    let same = false;
    try {
      same = samePicture(decodePng(readFileSync(join(folder, file.name))), picture);
    } catch (error) {
      file.problem = String(error);
    }
    check(same, `page: ${run.name}: the PNG saved ${what} decodes to the native snapshot (palette and pixels)`, file.problem || '');
    downloads.clear();
  };

  if (run.heldBack) {
    await settle();
    check(downloads.size === 0, `page: ${run.name}: F12 and the save button save nothing while it loads`, [...downloads.values()].map((d) => d.name).join(' '));
  }
  while (next < keys.length) {
    await settle();
    if (await page.evaluate(() => window.organclock.ended)) break;
    const action = actionAt(run, keys, next, await page.evaluate(() => window.organclock.waiting));
    next = action.end;
    await compareNow();
    if (run.picture && enters === run.picture && !saved) {
      saved = true;
      const shot = await compareNow();
      await page.keyboard.press('F12');
      await savedPicture(`at point ${shot}`, native.pictures[shot - 1]);
    }
    await act(page, session, run, action);
    pushed += action.count;
    enters += action.enters;
    if (action.enters && run.program === 'birth-tables' && enters === 5 && !run.via) {
      await settle();
      const ms = await page.evaluate(() => window.organclock.lastKeyToWaitMs);
      measurements.push(`${run.name}: last answer to the complete year chart ${ms.toFixed(1)} ms`);
    }
  }
  await settle();
  if (run.closeKey && !(await page.evaluate(() => window.organclock.ended))) {
    await compareNow(); // the report on the screen, waiting for a key
    await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: run.closeKey, text: run.closeKey });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: run.closeKey });
  }
  await page.waitForFunction(() => window.organclock.ended, { timeout: 20000 });
  const end = await page.evaluate(() => ({
    exitCode: window.organclock.exitCode,
    shots: window.organclock.shots,
    text: document.getElementById('ended').hidden ? '' : document.getElementById('ended-text').textContent,
  }));
  check(end.exitCode === native.exitCode, `page: ${run.name}: exit code ${native.exitCode}`, `got ${end.exitCode}`);
  check(end.shots === native.pictures.length, `page: ${run.name}: the run passes the native run's ${native.pictures.length} snapshot points`, `got ${end.shots}`);
  await compareNow(); // the last screen stays
  check(mismatches.length === 0, `page: ${run.name}: the canvas equals the native snapshot at each of ${compared.size} points`, mismatches.join(', '));
  const expectedText = 'The program has ended.' + (native.exitCode >= 100 && native.exitCode < 128 ? ` Runtime error ${native.exitCode}` : '');
  check(end.text === expectedText, `page: ${run.name}: the page says "${expectedText}"`, `got "${end.text}"`);

  if (run.prints) {
    await downloadsDone(run.prints.length);
    const got = [...downloads.values()]; // in the order printed
    check(got.length === native.jobs.length, `page: ${run.name}: ${native.jobs.length} printed tables downloaded`, `got ${got.length}`);
    await page.evaluate(() => {
      window.printed = [];
      window.print = () => window.printed.push({
        text: document.getElementById('print-sheet').textContent,
        alone: document.body.classList.contains('printing'),
      });
    });
    const buttons = await page.$$('#prints button');
    for (const [i, kind] of run.prints.entries()) {
      const file = got[i];
      check(file && /^birth-tables-[0-9a-z-]+-\d{8}-\d{6}\.txt$/.test(file.name) && file.name.startsWith(`birth-tables-${kind}-`),
        `page: ${run.name}: the ${kind} table is birth-tables-${kind}-YYYYMMDD-HHMMSS.txt`, file ? file.name : 'missing');
      check(file && native.jobs[i] && readFileSync(join(folder, file.name)).equals(native.jobs[i]),
        `page: ${run.name}: the ${kind} download equals the native print job byte for byte`);
      // Its Print button prints the job's lines, alone on the paper.
      const label = buttons[i] ? await buttons[i].evaluate((b) => b.textContent) : 'missing';
      if (buttons[i]) await buttons[i].click();
      const printed = await page.evaluate((n) => window.printed[n], i);
      const want = native.jobs[i] ? native.jobs[i].toString('utf8').replace(/\r\n/g, '\n') : null;
      check(label === `Print the ${kind === '19-days' ? '19-day' : '24-hour'} table` && printed && printed.alone && printed.text === want,
        `page: ${run.name}: "${label}" prints the ${kind} table as printed`, printed ? `${printed.alone} ${JSON.stringify(printed.text.slice(0, 80))}` : 'nothing printed');
    }
    // What the paper shows: the table alone, monospace.
    await page.evaluate(() => document.body.classList.add('printing'));
    await page.emulateMediaType('print');
    const paper = await page.evaluate(() => ({
      sheet: getComputedStyle(document.getElementById('print-sheet')).display,
      font: getComputedStyle(document.getElementById('print-sheet')).fontFamily,
      rest: [...document.querySelector('main').children].filter((e) => e.id !== 'print-sheet' && getComputedStyle(e).display !== 'none').map((e) => e.id || e.tagName),
    }));
    await page.emulateMediaType(null);
    await page.evaluate(() => document.body.classList.remove('printing'));
    check(paper.sheet === 'block' && paper.font === 'monospace' && paper.rest.length === 0,
      `page: ${run.name}: on paper the table alone, monospace`, JSON.stringify(paper));
  }
  if (run.pictureAtEnd) {
    downloads.clear();
    await page.keyboard.press('F12');
    await savedPicture('after the end', native.pictures[native.pictures.length - 1]);
  }
  if (run.again) {
    // The keyboard as on any page: Tab leaves "Start again" and comes back,
    // and Enter or Space presses it.
    const onAgain = await focused(page);
    await page.keyboard.press('Tab');
    const afterTab = await focused(page);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const back = await focused(page);
    check(onAgain === 'again' && afterTab !== 'again' && back === 'again',
      `page: ${run.name}: after the end Tab and Shift+Tab move the focus from "Start again" and back`, `${onAgain}, ${afterTab}, ${back}`);
    const key = run.again === ' ' ? 'Space' : run.again;
    await page.keyboard.press(key);
    let started = true;
    try {
      await page.waitForFunction(() => window.organclock.run === 2 && window.organclock.waiting === 'line', { timeout: 20000 });
    } catch {
      started = false;
    }
    const differing = started ? differingPixels(await canvasPixels(page), native.pictures[0]) : -1;
    check(started && differing === 0, `page: ${run.name}: "Start again" by ${key} starts a fresh run at the first prompt`,
      started ? `${differing} pixels differ` : 'no second run');
  }
  check(errors.length === 0, `page: ${run.name}: no script errors`, errors.join('; '));
  await page.close();
}

// The processor time the page's main thread takes while the program waits:
// at a prompt (the cursor blinking), and on a picture waiting for a key; each
// over a window of two seconds.
async function idleMeasurement(browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const windowMs = 2000;
  const measure = async (where) => {
    const before = await metric();
    await new Promise((done) => setTimeout(done, windowMs)); // the measuring window itself
    const after = await metric();
    const busy = (after.TaskDuration - before.TaskDuration) * 1000;
    measurements.push(`idle page ${where}: ${busy.toFixed(1)} ms of main-thread work in ${windowMs} ms (${(busy / windowMs * 100).toFixed(2)} %)`);
  };
  await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
  // The cursor blinks (250 ms on, 250 ms off): seen on and off within 700 ms.
  const seen = new Set();
  for (let i = 0; i < 7; ++i) {
    seen.add(await page.evaluate(() => getComputedStyle(document.getElementById('cursor')).opacity));
    await new Promise((done) => setTimeout(done, 100));
  }
  check(seen.has('1') && seen.has('0'), 'page: the cursor blinks at a prompt', [...seen].join(' '));
  await measure('at a prompt, the cursor blinking');
  await page.keyboard.type('1990');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 5);
  await measure('on the wheel, waiting for a key');
  await page.close();
}

// Every file a program's page loads, each compressed with gzip -9.
function pageWeights() {
  const site = join(buildWeb, 'site');
  for (const program of ['birth-tables', 'organ-pictures']) {
    const files = [`${program}.html`, 'page-view.js', 'page-output.js', 'page.js', 'page-input.js', 'page.css', `${program}.js`, `${program}.wasm`];
    const sizes = files.map((f) => gzipSync(readFileSync(join(site, f)), { level: 9 }).length);
    const total = sizes.reduce((a, b) => a + b, 0);
    measurements.push(`${program}: page weight ${(total / 1000).toFixed(1)} kB compressed (${files.map((f, i) => `${f} ${(sizes[i] / 1000).toFixed(1)}`).join(', ')})`);
    check(total < 400000, `${program}: the page weighs under 400 kB compressed`, `${total} bytes`);
  }
}

// ---- the screen's size and scaling --------------------------------------------

// The frame's rectangle and how far down the lines under it reach.
const frameBox = (page) => page.evaluate(() => {
  const r = document.getElementById('frame').getBoundingClientRect();
  const lines = [...document.querySelector('main').children].filter((e) => !e.hidden && getComputedStyle(e).display !== 'none' &&
    getComputedStyle(e).position !== 'absolute');
  return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right,
    bottom: Math.max(...lines.map((e) => e.getBoundingClientRect().bottom)) };
});

async function screenshotOf(page, box) {
  return decodePng(Buffer.from(await page.screenshot({ type: 'png', clip: { x: box.x, y: box.y, width: box.width, height: box.height } })));
}

// Pixels of the screenshot that are not the picture scaled by the whole `factor`.
function differingScaled(shot, picture, factor) {
  let count = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const p = picture.indices[Math.floor(y / factor) * 640 + Math.floor(x / factor)] * 3;
      const i = (y * shot.width + x) * 4;
      if (shot.rgba[i] !== picture.palette[p] || shot.rgba[i + 1] !== picture.palette[p + 1] || shot.rgba[i + 2] !== picture.palette[p + 2]) {
        count += 1;
      }
    }
  }
  return count;
}

// The one-pixel grid lines of the picture's chart (colour 8): the columns
// and rows lit over most of its height or width.
function gridLines(picture) {
  const lit = (x, y) => picture.indices[y * 640 + x] === 8;
  const columns = [];
  const rows = [];
  for (let x = 20; x < 400; ++x) {
    let n = 0;
    for (let y = 20; y <= 300; ++y) n += lit(x, y) ? 1 : 0;
    if (n >= 250) columns.push(x);
  }
  for (let y = 15; y <= 305; ++y) {
    let n = 0;
    for (let x = 30; x <= 390; ++x) n += lit(x, y) ? 1 : 0;
    if (n >= 300) rows.push(y);
  }
  return { columns, rows };
}

// How much of each grid line the screenshot shows: the light across the
// line's band, the median along it, as a share of a line one screen pixel
// wide shown at the screenshot's scale. A line that vanished shows about 0,
// one doubled where others are not about twice the others.
function gridWeights(shot, picture, grid) {
  const s = shot.width / 640;
  const full = picture.palette[8 * 3 + 1] * s; // green of colour 8 across one scaled pixel
  const light = (x, y) => shot.rgba[(y * shot.width + x) * 4 + 1];
  const away = (v, lines) => lines.every((l) => Math.abs(l - v) > 4);
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const weigh = (line, along, across) => {
    const from = Math.max(0, Math.floor(line * s) - 1);
    const to = Math.ceil((line + 1) * s) + 1;
    return median(along.map((v) => {
      let sum = 0;
      for (let c = from; c <= to; ++c) sum += across(c, Math.floor((v + 0.5) * s));
      return sum;
    })) / full;
  };
  const ys = [];
  for (let y = 20; y <= 300; y += 7) if (away(y, grid.rows)) ys.push(y);
  const xs = [];
  for (let x = 35; x <= 390; x += 7) if (away(x, grid.columns)) xs.push(x);
  return [
    ...grid.columns.map((x) => weigh(x, ys, (c, r) => light(c, r))),
    ...grid.rows.map((y) => weigh(y, xs, (c, r) => light(r, c))),
  ];
}

// The screen fills the view: the largest 4:3 size above the lines under it,
// drawn whole at a whole factor and otherwise scaled so that every grid line
// of the year chart stays in sight with the same weight; the "whole pixels"
// switch keeps the largest whole factor, across visits.
async function screenSizes(browser, port) {
  const script = birthEntry + 'x' + right;
  const native = nativeRun({ program: 'birth-tables', input: script }, 'sizes');
  const page = await browser.newPage();
  const open = async (view) => {
    await page.setViewport(view);
    await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
    await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
    await page.keyboard.type('1950\n1\n1\n0\n2000\nx');
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 18);
    return native.pictures[(await page.evaluate(() => window.organclock.shots)) - 1];
  };
  const desktop = (width, height) => ({ width, height, deviceScaleFactor: 1 });
  const least = { '1920x950': [1150, 862], '1366x768': [850, 637], '412x915': [412, 0] };
  const views = [desktop(1920, 950), desktop(1366, 768), desktop(800, 500), desktop(1400, 1100),
    { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }];
  let picture = null;
  for (const view of views) {
    picture = await open(view);
    const name = `${view.width}x${view.height}`;
    const box = await frameBox(page);
    const [leastWidth, leastHeight] = least[name] || [0, 0];
    const fits = box.x >= -0.5 && box.right <= view.width + 0.5 && box.bottom <= view.height + 0.5;
    const largest = box.width >= view.width - 1 || box.bottom - box.y >= view.height - 2;
    const shape = Math.abs(box.width / box.height - 4 / 3) < 0.01;
    check(fits && largest && shape && box.width >= leastWidth - 1 && box.height >= leastHeight,
      `page: in a ${name} view the screen is ${box.width.toFixed(0)}x${box.height.toFixed(0)}, the largest 4:3 that fits` +
        (leastWidth ? ` (at least ${leastWidth}${leastHeight ? 'x' + leastHeight : ' wide'})` : ''), JSON.stringify(box));
    if (view.deviceScaleFactor === 1 && picture) {
      const grid = gridLines(picture);
      const weights = gridWeights(await screenshotOf(page, box), picture, grid);
      const low = Math.min(...weights);
      const high = Math.max(...weights);
      // 11 month lines and the frame's sides; 9 lines of tens.
    check(grid.columns.length === 13 && grid.rows.length === 9 && low >= 0.6 && high <= 1.5 && high / low <= 1.5,
        `page: in a ${name} view each of the year chart's ${grid.columns.length + grid.rows.length} grid lines shows, none doubled unevenly`,
        `weights ${low.toFixed(2)} to ${high.toFixed(2)}`);
    }
  }
  // A view whose fitting factor is whole: every pixel of the picture a 2x2 block.
  picture = await open(desktop(1280, 1100));
  let box = await frameBox(page);
  check(box.width === 1280 && box.height === 960 && picture &&
    differingScaled(await screenshotOf(page, box), picture, 2) === 0,
  'page: in a 1280x1100 view the screen is 1280x960, each pixel two by two', JSON.stringify(box));

  // Whole pixels: in a 1920x950 view 640x480, one to one, again after a reload.
  picture = await open(desktop(1920, 950));
  await page.click('#whole');
  box = await frameBox(page);
  const one = box.width === 640 && box.height === 480 && differingScaled(await screenshotOf(page, box), picture, 1) === 0;
  await page.reload();
  await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
  const kept = await page.evaluate(() => document.getElementById('whole').checked);
  const again = await frameBox(page);
  check(one && kept && again.width === 640, 'page: "whole pixels" shows 640x480 one to one in a 1920x950 view, and is kept for the next visit',
    `${JSON.stringify(box)} ${kept} ${again.width}`);
  // The largest whole factor that fits, or scaled down, its aspect kept, where 640x480 does not fit.
  for (const [w, h] of [[1400, 1300], [2000, 1200], [800, 700], [500, 500]]) {
    await page.setViewport(desktop(w, h));
    await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
    await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
    const size = await frameBox(page);
    const factor = size.width / 640;
    const whole = Number.isInteger(factor) && size.height === 480 * factor;
    const fits = size.right <= w && size.bottom <= h;
    const nextTooBig = (factor + 1) * 640 > w || (factor + 1) * 480 + (size.bottom - size.y - size.height) > h;
    const ok = factor >= 1 ? whole && fits && nextTooBig : fits && Math.abs(size.width / size.height - 4 / 3) < 0.01;
    check(ok, `page: whole pixels: in a ${w}x${h} view the screen is ${size.width}x${size.height}`, JSON.stringify(size));
  }
  await page.click('#whole'); // off again for the other tests
  await page.close();
}

// ---- keys where the focus is --------------------------------------------------

// While the program runs, the page's controls keep their keys; Tab moves the
// focus at a prompt and is a key where the program waits for one; a key with
// a modifier goes to the program where it is one of its keys.
async function keysElsewhere(browser, port) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
  await page.evaluate(() => window.addEventListener('keydown', (e) => { window.lastKeyTaken = e.defaultPrevented; }));
  const pushed = () => page.evaluate(() => window.organclock.keysPushed);
  const onScreen = await focused(page);
  await page.keyboard.press('Tab');
  const tabbed = await focused(page);
  check(onScreen === 'keys' && tabbed !== 'keys' && (await pushed()) === 0, 'page: at a prompt Tab moves the focus from the screen on',
    `${onScreen} then ${tabbed}, ${await pushed()} keys`);
  await page.focus('#whole');
  await page.keyboard.press('Space');
  const ticked = await page.evaluate(() => document.getElementById('whole').checked);
  await page.keyboard.press('Space');
  await page.focus('#save');
  await page.keyboard.press('1');
  check(ticked && (await pushed()) === 0, 'page: while the program runs, Space ticks the focused switch and keys typed on a button stay there',
    `${ticked}, ${await pushed()} keys`);
  await page.click('#frame');
  await page.keyboard.type('1990\n');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 5);
  const cases = [
    // [keys, taken by the program]
    [['Tab'], true],
    [['Control', 'ArrowDown'], true],
    [['Alt', 'ArrowUp'], true],
    [['Meta', 'ArrowDown'], false],
    [['Control', 'Home'], false],
  ];
  for (const [keys, taken] of cases) {
    const before = await pushed();
    for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
    await page.keyboard.press(keys[keys.length - 1]);
    for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
    await page.waitForFunction((n) => window.organclock.waiting === 'key' && window.organclock.keysPushed === n, { timeout: 5000 },
      before + (taken ? 1 : 0)).catch(() => {});
    const after = await pushed();
    const prevented = await page.evaluate(() => window.lastKeyTaken);
    check(after === before + (taken ? 1 : 0) && prevented === taken,
      `page: on a picture ${keys.join('+')} ${taken ? 'goes to the program' : 'is left to the browser'}`, `${after - before} keys, default prevented ${prevented}`);
  }
  await page.close();
}

// ---- screen readers -------------------------------------------------------------

// The text screen's rows (blanks at their ends left out, and the empty rows
// at the bottom) after `text` is written from the top left: 80 columns, a
// character in the last column moving on at once, scrolled past 30 rows.
function textScreenRows(text) {
  const rows = [[]];
  let column = 0;
  const lineEnd = () => {
    rows.push([]);
    column = 0;
    if (rows.length > 30) rows.shift();
  };
  for (const ch of text) {
    if (ch === '\n') {
      lineEnd();
    } else {
      rows[rows.length - 1][column++] = ch;
      if (column === 80) lineEnd();
    }
  }
  const lines = rows.map((r) => Array.from(r, (c) => c ?? ' ').join('').trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// What the text screen shows after `steps` (answers {line} echoed with their
// line end, chart keys {keys} not), from the native program's dialogue in a
// terminal, where the typed answers are not part of its output.
function nativeScreenRows(program, steps) {
  const shots = join(work, `screen-text-${program}`);
  mkdirSync(shots, { recursive: true });
  let input = '';
  let before = '';
  let text = '';
  for (let i = 0; i <= steps.length; ++i) {
    const out = spawnSync(join(nativeBin, program), [], {
      input, env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots }, timeout: 60000,
    }).stdout.toString('utf8');
    if (!out.startsWith(before)) throw new Error(`${program}: the dialogue after ${i} steps does not go on from before`);
    text += out.slice(before.length);
    before = out;
    if (i < steps.length) {
      const step = steps[i];
      input += step.line !== undefined ? step.line + '\n' : step.keys;
      if (step.line !== undefined) text += step.line + '\n';
    }
  }
  return textScreenRows(text);
}

const regionRows = (page) => page.evaluate(() => [...document.getElementById('screen-text').children].map((row) => row.textContent));

// The screen's text in a polite live region: the text screen's rows at each
// prompt (scrolled as the screen scrolls), not changed by each echoed
// character; on a picture, which picture it is and its keys.
async function screenText(browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
  const region = await page.evaluate(() => {
    const r = document.getElementById('screen-text');
    return { live: r.getAttribute('aria-live'), role: r.getAttribute('role') };
  });
  const first = await regionRows(page);
  const want = nativeScreenRows('organ-pictures', []);
  check(region.live === 'polite' && JSON.stringify(first) === JSON.stringify(want),
    'page: organ-pictures: at the first prompt a polite live region holds the screen\'s text', `${JSON.stringify(region)} ${JSON.stringify(first)}`);
  await page.keyboard.type('18');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 2);
  const typing = await regionRows(page);
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('1899\n');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 9);
  const after = await regionRows(page);
  const wantAfter = nativeScreenRows('organ-pictures', [{ line: '1899' }]);
  check(JSON.stringify(typing) === JSON.stringify(first) && JSON.stringify(after) === JSON.stringify(wantAfter),
    'page: organ-pictures: the live region is brought up to date at the next prompt, not at each character typed', JSON.stringify(after));
  await page.keyboard.type('1990\n');
  await page.waitForFunction(() => window.organclock.waiting === 'key');
  const wheel = await page.evaluate(() => [document.getElementById('screen-text').textContent, document.getElementById('hint').textContent]);
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 15);
  const choosing = await page.evaluate(() => [document.getElementById('screen-text').textContent, document.getElementById('hint').textContent]);
  check(wheel[0] === `organ-pictures, picture 1. Keys: ${wheel[1]}.` && wheel[1] === 'any key: clear the wheel' &&
    choosing[0] === `organ-pictures, picture 1. Keys: ${choosing[1]}.` && choosing[1] !== wheel[1],
  'page: organ-pictures: on a picture the live region says which picture it is and the keys that work', `${wheel[0]} | ${choosing[0]}`);
  await page.close();

  // A screen that scrolled: the nineteen-day table.
  const birth = await browser.newPage();
  await birth.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await birth.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
  await birth.keyboard.type('1950\n1\n1\n0\n2000\nx');
  await birth.keyboard.press('Escape');
  await birth.keyboard.type('z1\n1\nName\nFamily\nn\n');
  await birth.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 37);
  const table = await regionRows(birth);
  const wantTable = nativeScreenRows('birth-tables', [{ line: '1950' }, { line: '1' }, { line: '1' }, { line: '0' }, { line: '2000' },
    { keys: 'x\x1bz' }, { line: '1' }, { line: '1' }, { line: 'Name' }, { line: 'Family' }, { line: 'n' }]);
  // The screen is full: 29 rows and the blank row of the cursor.
  check(wantTable.length === 29 && JSON.stringify(table) === JSON.stringify(wantTable),
    'page: birth-tables: after the nineteen-day table the live region holds the scrolled screen\'s rows', JSON.stringify(table.slice(0, 3)));
  await birth.close();
}

// axe-core's rules (WCAG 2.1 A and AA, best practices) on the front page and
// on both programs' pages at a prompt and on a picture.
async function accessibility(browser, port) {
  const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  const audit = async (page, where) => {
    await page.addScriptTag({ path: axePath });
    const result = await page.evaluate(() => axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
    }).then((r) => ({ rules: r.passes.length + r.violations.length + r.incomplete.length + r.inapplicable.length,
      violations: r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`) })));
    check(result.violations.length === 0, `axe: ${where}: no violation of ${result.rules} rules`, result.violations.join('; '));
  };
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  await audit(page, 'the front page');
  for (const [program, answer] of [['organ-pictures', '1990\n'], ['birth-tables', '1950\n1\n1\n0\n2000\n']]) {
    await page.goto(`http://127.0.0.1:${port}/${program}.html`);
    await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
    await audit(page, `${program} at a prompt`);
    await page.keyboard.type(answer);
    await page.waitForFunction(() => window.organclock.waiting === 'key');
    await audit(page, `${program} on a picture`);
  }
  await page.close();
}

// ---- installable and offline -----------------------------------------------------

// Both programs' manifests make them installable, with their icons; a first
// visit keeps every file of the site in a cache named after the build, and
// with the server stopped a new tab still opens the front page and either
// program.
async function offline(browser, firstPictures) {
  const site = join(buildWeb, 'site');
  const { server, port } = await serve(site, 0);
  const base = `http://127.0.0.1:${port}`;
  const page = await browser.newPage();
  let stopped = false;
  try {
    const session = await page.createCDPSession();
    for (const program of ['birth-tables', 'organ-pictures']) {
      await page.goto(`${base}/${program}.html`);
      await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
      const { data, errors } = await session.send('Page.getAppManifest');
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      let manifest = {};
      try { manifest = JSON.parse(data); } catch { /* checked below */ }
      const icons = [];
      for (const icon of manifest.icons || []) {
        const bytes = Buffer.from(await (await fetch(`${base}/${icon.src}`)).arrayBuffer());
        const png = decodePng(bytes);
        icons.push(`${png.width}x${png.height}` === icon.sizes ? icon.sizes : `${icon.sizes}=${png.width}x${png.height}`);
      }
      const type = (await fetch(`${base}/${program}.webmanifest`, { method: 'HEAD' })).headers.get('content-type');
      check(errors.length === 0 && manifest.name === program && manifest.short_name === program && manifest.display === 'standalone' &&
        manifest.start_url === `${program}.html` && manifest.background_color && manifest.theme_color &&
        icons.join(' ') === '192x192 512x512' && type === 'application/manifest+json',
      `page: ${program}: its manifest (${type}) names it, with icons of 192 and 512 pixels, standalone`,
      `${JSON.stringify(errors)} ${data} ${icons.join(' ')}`);
      check(installabilityErrors.length === 0, `page: ${program}: the browser can install it`, JSON.stringify(installabilityErrors));
    }
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const caches = await page.evaluate(async () => {
      const kept = {};
      for (const name of await caches.keys()) {
        kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
      }
      return kept;
    });
    const names = Object.keys(caches);
    const files = readdirSync(site).filter((f) => f !== 'service-worker.js').sort();
    const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
    check(names.length === 1 && /^organclock-[0-9a-f]{16}$/.test(names[0]) && worker.includes(`'${names[0]}'`) &&
      JSON.stringify(caches[names[0]]) === JSON.stringify(files),
    `page: a first visit keeps the site's ${files.length} files in the cache ${names[0]}, named after the build`, JSON.stringify(caches));

    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    stopped = true;
    const down = await fetch(`${base}/index.html`).then(() => false, () => true);
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(String(e)));
    await tab.goto(`${base}/`);
    const front = await tab.evaluate(() => ({
      heading: document.querySelector('h1') && document.querySelector('h1').textContent,
      pictures: [...document.images].filter((i) => i.complete && i.naturalWidth === 640).length,
    }));
    await tab.click('a[href="organ-pictures.html"]');
    await tab.waitForFunction(() => window.organclock && window.organclock.waiting === 'line', { timeout: 20000 });
    const differing = differingPixels(await canvasPixels(tab), firstPictures.get('organ-pictures'));
    check(down && front.heading === 'organclock' && front.pictures === 2 && differing === 0 && errors.length === 0,
      'page: with the server stopped a new tab opens the front page with its pictures and organ-pictures at its first prompt',
      `server down ${down}, ${JSON.stringify(front)}, ${differing} pixels differ, ${errors.join('; ')}`);
    const measured = await tab.evaluate(() => window.organclock.firstPromptMs);
    measurements.push(`organ-pictures: load to the first prompt ${measured.toFixed(0)} ms (offline, from the service worker's cache)`);
    await tab.close();
  } finally {
    await page.close();
    if (!stopped) server.close();
  }
}

// ---- the static server -----------------------------------------------------------

// The port asked for, or the next free one when it is taken; the page's files
// with their types; nothing outside the folder; a malformed address answered;
// GET and HEAD only; every answer marked nosniff.
async function serverTests() {
  const site = join(buildWeb, 'site');
  const first = await serve(site, 0);
  const second = await serve(site, first.port);
  try {
    check(second.port === first.port + 1, 'server: a taken port gives the next one', `${first.port} then ${second.port}`);
    const base = `http://127.0.0.1:${second.port}`;
    const ask = async (path, method = 'GET') => {
      const response = await fetch(base + path, { method });
      const body = await response.arrayBuffer();
      return { status: response.status, type: response.headers.get('content-type'), allow: response.headers.get('allow'),
        sniff: response.headers.get('x-content-type-options'), length: body.byteLength };
    };
    const cases = [
      // [method, path, status, type, allow]
      ['GET', '/', 200, 'text/html; charset=utf-8'],
      ['GET', '/birth-tables.wasm', 200, 'application/wasm'],
      ['GET', '/organ-pictures.js', 200, 'text/javascript; charset=utf-8'],
      ['GET', '/organ-pictures.webmanifest', 200, 'application/manifest+json'],
      ['GET', '/birth-tables-512.png', 200, 'image/png'],
      ['GET', '/..%2fCMakeCache.txt', 403, null], // the build's own files, beside the folder
      ['GET', '/%E0%A4%A', 400, 'text/plain'],
      ['GET', '/missing.html', 404, 'text/plain'],
      ['HEAD', '/index.html', 200, 'text/html; charset=utf-8'],
      ['POST', '/index.html', 405, 'text/plain', 'GET, HEAD'],
      ['PUT', '/page.js', 405, 'text/plain', 'GET, HEAD'],
      ['DELETE', '/birth-tables.html', 405, 'text/plain', 'GET, HEAD'],
      ['OPTIONS', '/', 405, 'text/plain', 'GET, HEAD'],
    ];
    for (const [method, path, status, type, allow = null] of cases) {
      const got = await ask(path, method);
      check(got.status === status && (type === null || got.type === type) && got.allow === allow && got.sniff === 'nosniff' &&
        (method !== 'HEAD' || got.length === 0),
      `server: ${method} ${path} gives ${status}${type ? ' ' + type : ''}${allow ? ', Allow: ' + allow : ''}, nosniff`, JSON.stringify(got));
    }
  } finally {
    first.server.close();
    second.server.close();
  }
}

// ---- the whole ----------------------------------------------------------------

try {
  pageWeights();
  await serverTests();
  unitTests();
  const natives = runs.map((run, i) => nativeRun(run, i));
  runs.forEach((run, i) => nodeRun(run, i, natives[i]));
  await pageTests(natives);
} catch (error) {
  check(false, 'the tests run through', String(error && error.stack || error));
} finally {
  rmSync(work, { recursive: true, force: true });
}
for (const m of measurements) console.log(`measured: ${m}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
