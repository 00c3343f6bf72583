// A run of a script on a program's page, as its user gives it: typed as keys,
// on a touch screen, composed by an input method, inserted, pasted, or typed
// while the program loads; at every wait for keys the canvas compared with
// the native snapshot of that point, the printed tables' downloads and F12's
// pictures with the native print jobs and snapshots, then the end and "Start
// again". Each check is a subtest of the run's test.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { atPrompt, canvasPixels, focused, KnownDevices } from './browser.mjs';
import { decodePng, differingPixels, samePicture } from './png.mjs';
import { birthEntry, keysOf } from './runs.mjs';
import { work } from './setup.mjs';

// birth-tables' page opened in `view` and typed to its year chart as
// yearChartRun is: the number of snapshots the page has shown there.
export async function openYearChart(page, port, view) {
  await page.setViewport(view);
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(page);
  await page.keyboard.type(birthEntry + 'x');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 18);
  return page.evaluate(() => window.organclock.shots);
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

// The run `run` of the page at `port` in the browser `lent` (launchBrowser's),
// against the native run `native`; `t` its test, whose subtests are its
// checks and whose diagnostics its measurements.
export async function pageRun(t, lent, port, run, native, name) {
  const { browser, browserSession, downloads, downloadsDone } = lent;
  const folder = join(work, `downloads-${name}`);
  mkdirSync(folder, { recursive: true });
  downloads.clear();
  await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });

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
    await t.test('the page shows that it loads, its save button off', () => {
      assert.deepEqual(loading, { hint: `Loading ${run.program}\u2026`, busy: 'true', shown: '"Loading\u2026"', save: true });
    });
    await page.keyboard.press('F12');
    await page.click('#save');
    while (pushed < run.heldBack) {
      const action = actionAt(run, keys, next, 'line');
      await act(page, session, run, action);
      pushed += action.count;
      next = action.end;
    }
    const kept = await page.evaluate(() => [window.organclock.keysKept, window.organclock.keysPushed, window.organclock.waiting]);
    await t.test(`the ${run.heldBack} keys typed while it loads are kept`, () => {
      assert.deepEqual(kept, [run.heldBack, 0, ''], 'keys kept, keys pushed, waiting');
    });
    release();
  } else {
    await page.goto(`http://127.0.0.1:${port}/${run.program}.html`);
  }
  await page.waitForFunction(() => window.organclock && window.organclock.waiting !== '', { timeout: 20000 });
  if (!run.heldBack) {
    const firstPrompt = await page.evaluate(() => window.organclock.firstPromptMs);
    t.diagnostic(`measured: ${run.program}: load to the first prompt ${firstPrompt.toFixed(0)} ms (${run.name})`);
  }
  if (run.via && !run.touch) {
    await page.click('#frame'); // the screen has the focus
  }

  const compared = new Set();
  const mismatches = [];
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
    await t.test(`F12 ${what} downloads ${run.program}-YYYYMMDD-HHMMSS.png`, () => {
      assert.match(file.name, /^[a-z-]+-\d{8}-\d{6}\.png$/);
      assert.ok(file.name.startsWith(run.program + '-'), file.name);
    });
    await t.test(`the PNG saved ${what} decodes to the native snapshot (palette and pixels)`, () => {
      assert.ok(samePicture(decodePng(readFileSync(join(folder, file.name))), picture));
    });
    downloads.clear();
  };

  if (run.heldBack) {
    await settle();
    await t.test('F12 and the save button save nothing while it loads', () => {
      assert.deepEqual([...downloads.values()].map((d) => d.name), []);
    });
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
      t.diagnostic(`measured: ${run.name}: last answer to the complete year chart ${ms.toFixed(1)} ms`);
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
  await t.test(`exit code ${native.exitCode}`, () => assert.equal(end.exitCode, native.exitCode));
  await t.test(`the run passes the native run's ${native.pictures.length} snapshot points`, () => {
    assert.equal(end.shots, native.pictures.length);
  });
  await compareNow(); // the last screen stays
  await t.test(`the canvas equals the native snapshot at each of ${compared.size} points`, () => {
    assert.deepEqual(mismatches, []);
  });
  const expectedText = 'The program has ended.' + (native.exitCode >= 100 && native.exitCode < 128 ? ` Runtime error ${native.exitCode}` : '');
  await t.test(`the page says "${expectedText}"`, () => assert.equal(end.text, expectedText));

  if (run.prints) {
    await downloadsDone(run.prints.length);
    const got = [...downloads.values()]; // in the order printed
    await t.test(`${native.jobs.length} printed tables downloaded`, () => assert.equal(got.length, native.jobs.length));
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
      await t.test(`the ${kind} table is birth-tables-${kind}-YYYYMMDD-HHMMSS.txt`, () => {
        assert.ok(file, 'missing');
        assert.match(file.name, /^birth-tables-[0-9a-z-]+-\d{8}-\d{6}\.txt$/);
        assert.ok(file.name.startsWith(`birth-tables-${kind}-`), file.name);
      });
      await t.test(`the ${kind} download equals the native print job byte for byte`, () => {
        assert.ok(file, 'no download');
        assert.ok(native.jobs[i], 'no native print job');
        assert.ok(readFileSync(join(folder, file.name)).equals(native.jobs[i]));
      });
      // Its Print button prints the job's lines, alone on the paper.
      const label = buttons[i] ? await buttons[i].evaluate((b) => b.textContent) : 'missing';
      if (buttons[i]) await buttons[i].click();
      const printed = await page.evaluate((n) => window.printed[n], i);
      const want = native.jobs[i] ? native.jobs[i].toString('utf8').replace(/\r\n/g, '\n') : null;
      await t.test(`"${label}" prints the ${kind} table as printed`, () => {
        assert.equal(label, `Print the ${kind === '19-days' ? '19-day' : '24-hour'} table`);
        assert.ok(printed, 'nothing printed');
        assert.equal(printed.alone, true, 'the table alone');
        assert.equal(printed.text, want);
      });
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
    await t.test('on paper the table alone, monospace', () => {
      assert.deepEqual(paper, { sheet: 'block', font: 'monospace', rest: [] });
    });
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
    await t.test('after the end Tab and Shift+Tab move the focus from "Start again" and back', () => {
      assert.equal(onAgain, 'again');
      assert.notEqual(afterTab, 'again');
      assert.equal(back, 'again');
    });
    const key = run.again === ' ' ? 'Space' : run.again;
    await page.keyboard.press(key);
    let started = true;
    try {
      await page.waitForFunction(() => window.organclock.run === 2 && window.organclock.waiting === 'line', { timeout: 20000 });
    } catch {
      started = false;
    }
    const differing = started ? differingPixels(await canvasPixels(page), native.pictures[0]) : -1;
    await t.test(`"Start again" by ${key} starts a fresh run at the first prompt`, () => {
      assert.ok(started, 'no second run');
      assert.equal(differing, 0, 'pixels that differ');
    });
  }
  await t.test('no script errors', () => assert.deepEqual(errors, []));
  await page.close();
}
