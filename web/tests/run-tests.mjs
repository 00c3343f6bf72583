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
  if (!header || header.colourType !== 3 || !palette) {
    throw new Error('not a palette picture');
  }
  const raw = inflateSync(Buffer.concat(data));
  const { width, height, depth } = header;
  const stride = Math.ceil((width * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x > 0 ? out[x - 1] : 0;
      const b = up[x];
      const c = x > 0 ? up[x - 1] : 0;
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
    again: true,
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

const fakeLp = (folder) => '#!/bin/sh\n' + `n=$(ls '${folder}' | wc -l)\n` + `cat > '${folder}/job-'$((n + 1))\n`;

// The native program's headless run of the script: exit code, snapshots, print jobs.
function nativeRun(run, index) {
  const dir = join(work, `native-${index}`);
  const shots = join(dir, 'shots');
  const jobs = join(dir, 'jobs');
  const bin = join(dir, 'bin');
  for (const d of [shots, jobs, bin]) mkdirSync(d, { recursive: true });
  writeFileSync(join(bin, 'lp'), fakeLp(jobs));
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
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args,
    userDataDir: mkdtempSync(join(work, 'profile-')),
    defaultViewport: { width: 1400, height: 1100 },
  });
  try {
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

    for (let index = 0; index < runs.length; ++index) {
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
    await scaling(browser, port);
    await idleMeasurement(browser, port);
  } finally {
    await browser.close();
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

async function pageRun(browser, port, run, native, folder, downloads, downloadsDone) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (run.touch) {
    await page.emulate(KnownDevices['Pixel 5']);
  }
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${port}/${run.program}.html`);
  await page.waitForFunction(() => window.organclock && window.organclock.waiting !== '', { timeout: 20000 });
  const firstPrompt = await page.evaluate(() => window.organclock.firstPromptMs);
  measurements.push(`${run.program}: load to the first prompt ${firstPrompt.toFixed(0)} ms (${Date.now() - started} ms to the test)`);

  const compared = new Set();
  let mismatches = [];
  let pushed = 0;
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

  for (const [kind, value] of keysOf(run.input)) {
    await settle();
    if (await page.evaluate(() => window.organclock.ended)) break;
    const shot = await compareNow();
    if (run.picture && enters === run.picture && !saved) {
      saved = true;
      await page.keyboard.press('F12');
      await downloadsDone(1);
      const picture = [...downloads.values()][0];
      check(/^[a-z-]+-\d{8}-\d{6}\.png$/.test(picture.name) && picture.name.startsWith(run.program + '-'),
        `page: ${run.name}: F12 downloads ${run.program}-YYYYMMDD-HHMMSS.png`, picture.name);
      let same = false;
      try {
        same = samePicture(decodePng(readFileSync(join(folder, picture.name))), native.pictures[shot - 1]);
      } catch (error) {
        picture.problem = String(error);
      }
      check(same, `page: ${run.name}: the saved PNG decodes to the native snapshot ${shot} (palette and pixels)`, picture.problem || '');
      downloads.clear();
    }
    if (run.touch) {
      await touchKey(page, kind, value);
    } else if (kind === 'key') {
      await page.keyboard.press(value);
    } else {
      await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: value, text: value, unmodifiedText: value });
      await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: value });
    }
    pushed += 1;
    if (kind === 'key' && value === 'Enter') {
      enters += 1;
      if (run.program === 'birth-tables' && enters === 5) {
        await settle();
        const ms = await page.evaluate(() => window.organclock.lastKeyToWaitMs);
        measurements.push(`${run.name}: last answer to the complete year chart ${ms.toFixed(1)} ms`);
      }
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
    const got = [...downloads.values()].sort((a, b) => a.name.localeCompare(b.name));
    check(got.length === native.jobs.length, `page: ${run.name}: ${native.jobs.length} printed tables downloaded`, `got ${got.length}`);
    run.prints.forEach((kind, i) => {
      const file = got.find((d) => d.name.startsWith(`birth-tables-${kind}-`));
      check(file && /^birth-tables-[0-9a-z-]+-\d{8}-\d{6}\.txt$/.test(file.name),
        `page: ${run.name}: the ${kind} table is birth-tables-${kind}-YYYYMMDD-HHMMSS.txt`, file ? file.name : 'missing');
      check(file && readFileSync(join(folder, file.name)).equals(native.jobs[i]),
        `page: ${run.name}: the ${kind} download equals the native print job byte for byte`);
    });
  }
  if (run.again) {
    await page.click('#again');
    await page.waitForFunction(() => window.organclock.run === 2 && window.organclock.waiting === 'line', { timeout: 20000 });
    const differing = differingPixels(await canvasPixels(page), native.pictures[0]);
    check(differing === 0, `page: ${run.name}: "Start again" starts a fresh run at the first prompt`, `${differing} pixels differ`);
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
    const files = [`${program}.html`, 'page.js', 'page.css', `${program}.js`, `${program}.wasm`];
    const sizes = files.map((f) => gzipSync(readFileSync(join(site, f)), { level: 9 }).length);
    const total = sizes.reduce((a, b) => a + b, 0);
    measurements.push(`${program}: page weight ${(total / 1000).toFixed(1)} kB compressed (${files.map((f, i) => `${f} ${(sizes[i] / 1000).toFixed(1)}`).join(', ')})`);
    check(total < 400000, `${program}: the page weighs under 400 kB compressed`, `${total} bytes`);
  }
}

// The screen's size in the page: the largest whole factor that fits, or
// scaled down, its aspect kept, where 640x480 does not fit.
async function scaling(browser, port) {
  const page = await browser.newPage();
  for (const [w, h] of [[1400, 1300], [2000, 1200], [800, 700], [500, 500]]) {
    await page.setViewport({ width: w, height: h });
    await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
    await page.waitForFunction(() => window.organclock && window.organclock.waiting === 'line');
    const size = await page.evaluate(() => {
      const r = document.getElementById('frame').getBoundingClientRect();
      const lines = document.getElementById('tools').getBoundingClientRect();
      return { width: r.width, height: r.height, right: r.right, bottom: lines.bottom };
    });
    const factor = size.width / 640;
    const whole = Number.isInteger(factor) && size.height === 480 * factor;
    const fits = size.right <= w && size.bottom <= h;
    const nextTooBig = (factor + 1) * 640 > w || (factor + 1) * 480 + (size.bottom - size.height) > h;
    const ok = factor >= 1 ? whole && fits && nextTooBig : fits && Math.abs(size.width / size.height - 4 / 3) < 0.01;
    check(ok, `page: in a ${w}x${h} view the screen is ${size.width}x${size.height}`, JSON.stringify(size));
  }
  await page.close();
}

// ---- the static server -----------------------------------------------------------

// The port asked for, or the next free one when it is taken; the page's files
// with their types; nothing outside the folder; a malformed address answered.
async function serverTests() {
  const site = join(buildWeb, 'site');
  const first = await serve(site, 0);
  const second = await serve(site, first.port);
  try {
    check(second.port === first.port + 1, 'server: a taken port gives the next one', `${first.port} then ${second.port}`);
    const base = `http://127.0.0.1:${second.port}`;
    const get = async (path) => {
      const response = await fetch(base + path);
      await response.arrayBuffer();
      return [response.status, response.headers.get('content-type')];
    };
    const cases = [
      ['/', 200, 'text/html; charset=utf-8'],
      ['/birth-tables.wasm', 200, 'application/wasm'],
      ['/organ-pictures.js', 200, 'text/javascript; charset=utf-8'],
      ['/..%2fCMakeCache.txt', 403, null], // the build's own files, beside the folder
      ['/%E0%A4%A', 400, 'text/plain'],
      ['/missing.html', 404, 'text/plain'],
    ];
    for (const [path, status, type] of cases) {
      const [gotStatus, gotType] = await get(path);
      check(gotStatus === status && (type === null || gotType === type), `server: ${path} gives ${status}${type ? ' ' + type : ''}`,
        `${gotStatus} ${gotType}`);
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
