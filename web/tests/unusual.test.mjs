// The pages used as they are not meant to be, in headless chromium: stored
// settings tampered with, full or refused; an input method's events in
// unusual orders; a paste of a megabyte; a storm of changes of the browser's
// size. The page starts as with its defaults, gives each character once,
// stays responsive, and ends the storm as a page opened at its last size.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { serve } from '../serve.mjs';
import { atPrompt, browserPool } from './support/browser.mjs';
import { birthEntry } from './support/runs.mjs';
import { site } from './support/setup.mjs';

const browsers = 2;
const within = (promise, ms, what) => Promise.race([promise,
  new Promise((done, fail) => setTimeout(() => fail(new Error(`${what}: no answer in ${ms} ms`)), ms))]);

async function openPage(browser, url, errors, setup) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  if (setup) await setup(page);
  await page.goto(url);
  await atPrompt(page, 20000);
  return page;
}

const viewOf = (page) => page.evaluate(() => ({
  checked: document.getElementById('whole').checked,
  scale: window.organclock.scale,
  width: document.getElementById('frame').style.width,
  whole: document.getElementById('frame').classList.contains('whole'),
}));

// The switch "Whole pixels" as stored: "1" is on; anything else, however
// long or shaped, is the default (off). A storage that is full, or refused
// to the page, neither stops it nor the switch.
async function storedSettings(t, browser, port) {
  const url = `http://127.0.0.1:${port}/organ-pictures.html`;
  const errors = [];
  const page = await openPage(browser, url, errors);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await atPrompt(page, 20000);
  const defaults = await viewOf(page);
  const cases = [
    // [what, stored value, on]
    ['"1"', '1', true],
    ['"0"', '0', false],
    ['garbage', '\u0000\uffff<>%s', false],
    ['JSON true', 'true', false],
    ['a JSON object', '{"wholePixels":true}', false],
    ['a JSON string', '"1"', false],
    ['" 1"', ' 1', false],
    ['a string of 2 M characters', '1'.repeat(2 << 20), false],
  ];
  for (const [what, value, on] of cases) {
    await page.evaluate((v) => {
      localStorage.clear();
      localStorage.setItem('organclock.wholePixels', v);
      localStorage.setItem('organclock.other', '{"\u0000":');
    }, value);
    await page.reload();
    await atPrompt(page, 20000);
    const seen = await viewOf(page);
    await t.test(`stored ${what}: the switch is ${on ? 'on' : 'off, as by default'}`, () => {
      assert.equal(seen.checked, on);
      if (!on) assert.deepEqual(seen, defaults);
      else assert.ok(Number.isInteger(seen.scale) && seen.whole, JSON.stringify(seen));
    });
  }

  // Storage full to the last character: ticking the switch still shows
  // whole pixels.
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await atPrompt(page, 20000);
  await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 22; size >= 1; size >>= 1) {
      const chunk = 'x'.repeat(size);
      for (;;) {
        try {
          localStorage.setItem(`organclock.filler${n}`, chunk);
          n += 1;
        } catch {
          break;
        }
      }
    }
  });
  await page.click('#whole');
  const full = await viewOf(page);
  await page.evaluate(() => localStorage.clear());
  await t.test('with the storage full, ticking the switch shows whole pixels', () => {
    assert.equal(full.checked, true);
    assert.ok(Number.isInteger(full.scale) && full.whole, JSON.stringify(full));
  });
  await page.close();

  // Storage refused (as when the browser blocks the site's data): reading it
  // throws.
  const refused = await openPage(browser, url, errors, (p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('The site\'s data is blocked', 'SecurityError'); } });
  })).catch((e) => e);
  const started = !(refused instanceof Error);
  const before = started ? await viewOf(refused) : null;
  if (started) await refused.click('#whole');
  const ticked = started ? await viewOf(refused) : null;
  await t.test('with the storage refused the page starts as by default, and the switch works', () => {
    assert.ok(started, String(refused));
    assert.deepEqual(before, defaults);
    assert.ok(ticked.checked && Number.isInteger(ticked.scale) && ticked.whole, JSON.stringify(ticked));
  });
  if (started) await refused.close();
  await t.test('no script errors', () => assert.deepEqual(errors, []));
}

// Input events as the page's field gets them, in orders browsers and input
// methods make or might: each step dispatched on #keys at organ-pictures'
// first prompt, as the browser would (an insertion not cancelled lands in
// the field, then its input event). What the program was given, and the
// field empty and unseen after.
const imeCases = [
  // [what, steps, keys given, whether the field shows what is composed before each compositionend]
  ['compositionend without compositionstart', [['end', 'ab']], 2, [false]],
  ['an input event with data null, the text in the field', [['input', 'ab']], 2, []],
  ['a beforeinput with data null', [['insert', null, { cancelable: true }]], 0, []],
  ['an input event after its beforeinput was cancelled', [['insert', 'ab', { cancelable: true, inputAnyway: true }]], 2, []],
  ['an insertion whose beforeinput cannot be cancelled', [['insert', 'ab', { cancelable: false }]], 2, []],
  ['compositionupdate without compositionstart', [['update', 'a'], ['insert', 'a', { composing: true }], ['end', 'a']], 1, [true]],
  ['a composition ended after the focus moved', [['start'], ['insert', 'ab', { composing: true }], ['focus', 'save'], ['end', 'ab'], ['focus', 'keys']], 2, [false]],
  ['a composition dropped at a focus change, then an insertion', [['start'], ['insert', 'ab', { composing: true }], ['focus', 'save'], ['focus', 'keys'],
    ['insert', 'c', { cancelable: false }]], 1, []],
];

function dispatchSteps(steps) {
  const field = document.getElementById('keys');
  const before = window.organclock.keysPushed;
  const shown = []; // whether the field shows its text, before each compositionend
  for (const [kind, data, how = {}] of steps) {
    if (kind === 'start' || kind === 'update' || kind === 'end') {
      if (kind === 'end') shown.push(field.classList.contains('composing'));
      field.dispatchEvent(new CompositionEvent(`composition${kind}`, { data: data || '', bubbles: true }));
    } else if (kind === 'input') {
      field.value = data;
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: null, bubbles: true }));
    } else if (kind === 'insert') {
      const inputType = how.composing ? 'insertCompositionText' : 'insertText';
      const init = { inputType, data, isComposing: !!how.composing, bubbles: true };
      const go = field.dispatchEvent(new InputEvent('beforeinput', { ...init, cancelable: !!how.cancelable }));
      if (go && data !== null) field.value += data;
      if (go || how.inputAnyway) field.dispatchEvent(new InputEvent('input', init));
    } else if (kind === 'focus') {
      document.getElementById(data).focus();
    }
  }
  return { keys: window.organclock.keysPushed - before, value: field.value, composing: field.classList.contains('composing'), shown };
}

async function inputMethods(t, browser, port) {
  const url = `http://127.0.0.1:${port}/organ-pictures.html`;
  const errors = [];
  const page = await openPage(browser, url, errors);
  for (const [what, steps, keys, shown] of imeCases) {
    await page.reload();
    await atPrompt(page, 20000);
    const seen = await page.evaluate(dispatchSteps, steps);
    await t.test(`${what}: ${keys} characters given, the field empty`, () => {
      assert.deepEqual(seen, { keys, value: '', composing: false, shown });
    });
  }

  // Chromium's own composition, committed as the focus moves to a button
  // and back, then a key: each character once.
  await page.reload();
  await atPrompt(page, 20000);
  const session = await page.createCDPSession();
  await session.send('Input.imeSetComposition', { text: '19', selectionStart: 2, selectionEnd: 2 });
  await page.focus('#save');
  await page.click('#frame');
  await page.keyboard.type('9\n');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 4);
  const echoed = await page.evaluate(() => window.organclock.screenText.includes('Year  = 199'));
  await t.test('a composition committed as the focus moves away and back, then keys: "199" answered', () => assert.ok(echoed));
  await t.test('no script errors', () => assert.deepEqual(errors, []));
  await page.close();
}

// A paste of a megabyte at the first prompt: the page answers while the
// program works through it, which takes its first 4096 characters and says
// so, and waits for keys again in bounded time.
const pastes = [
  // [what, program, text]
  ['a megabyte of lines, each answered with a complaint', 'birth-tables', '1990\n'.repeat(209716)],
  ['a megabyte on one line', 'organ-pictures', '1'.repeat(1 << 20)],
];

async function bigPaste(t, browser, port, [what, program, text]) {
  const errors = [];
  const page = await openPage(browser, `http://127.0.0.1:${port}/${program}.html`, errors);
  const started = Date.now();
  await page.evaluate((pasted) => setTimeout(() => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }), text);
  let slowest = 0;
  let answered = true;
  for (let i = 0; i < 10 && answered; ++i) {
    const asked = Date.now();
    answered = await within(page.evaluate(() => true), 2000, 'the page').catch(() => false);
    slowest = Math.max(slowest, Date.now() - asked);
    await new Promise((done) => setTimeout(done, 100));
  }
  const done = answered && await page.waitForFunction(() => window.organclock.waiting !== '' && window.organclock.keysPushed === 4096,
    { timeout: 30000, polling: 200 }).then(() => true, () => false);
  const ms = Date.now() - started;
  const seen = done ? await page.evaluate(() => ({ keys: window.organclock.keysPushed, note: document.getElementById('notes').textContent.trim() })) : null;
  t.diagnostic(`measured: ${program}: ${what}: slowest answer of the page ${slowest} ms, all taken in ${ms} ms`);
  await t.test(`${program}, ${what}: the page answers within a second meanwhile`, () => {
    assert.ok(answered, 'the page did not answer');
    assert.ok(slowest < 1000, `${slowest} ms`);
  });
  await t.test(`${program}, ${what}: 4096 characters taken, the rest left out with a note, in 30 s`, () => {
    assert.ok(done, 'not done');
    assert.deepEqual(seen, { keys: 4096, note: 'Only the first 4096 characters of that text were typed.' });
    assert.deepEqual(errors, []);
  });
  await within(page.close(), 10000, 'closing the page').catch(() => {});
}

// Hundreds of changes of the browser's size and pixel density, most sent
// without waiting for the one before, on birth-tables' year chart: no error,
// no listener or timer more after them, and the screen as a page opened at
// the last size shows it.
const liveTimers = () => {
  const live = new Set();
  const wrap = (set, clear, tag, once) => {
    const original = window[set];
    const cancel = window[clear];
    window[set] = function (callback, ...rest) {
      let id = 0;
      const run = typeof callback === 'function' && once
        ? function (...args) { live.delete(tag + id); return callback.apply(this, args); }
        : callback;
      id = original.call(window, run, ...rest);
      live.add(tag + id);
      return id;
    };
    window[clear] = function (id) {
      live.delete(tag + id);
      return cancel.call(window, id);
    };
  };
  wrap('setTimeout', 'clearTimeout', 't', true);
  wrap('setInterval', 'clearInterval', 'i', false);
  wrap('requestAnimationFrame', 'cancelAnimationFrame', 'f', true);
  window.liveTimers = () => live.size;
};

async function resizeStorm(t, browser, port) {
  const url = `http://127.0.0.1:${port}/birth-tables.html`;
  const errors = [];
  const chart = async (page) => {
    await page.keyboard.type(birthEntry);
    await page.waitForFunction(() => window.organclock.waiting === 'key');
  };
  const shown = (page) => page.evaluate(() => {
    const view = document.getElementById('view');
    const data = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i += 4) hash = (Math.imul(hash, 31) + (data[i] << 16 | data[i + 1] << 8 | data[i + 2])) | 0;
    const frame = document.getElementById('frame');
    return { width: frame.style.width, height: frame.style.height, view: `${view.width}x${view.height}`,
      scale: window.organclock.scale, factor: window.organclock.factor, hash };
  });
  const page = await openPage(browser, url, errors, (p) => p.evaluateOnNewDocument(liveTimers));
  await chart(page);
  const session = await page.createCDPSession();
  const listeners = async () => {
    const counts = {};
    for (const target of ['window', 'document']) {
      const { result } = await session.send('Runtime.evaluate', { expression: target });
      counts[target] = (await session.send('DOMDebugger.getEventListeners', { objectId: result.objectId })).listeners.length;
    }
    return counts;
  };
  const before = { listeners: await listeners(), timers: await page.evaluate(() => window.liveTimers()) };
  let seed = 20;
  const next = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
  const sizes = [];
  for (let i = 0; i < 400; ++i) {
    sizes.push(i % 50 === 0 ? { width: 1, height: 1, deviceScaleFactor: 1 }
      : { width: 1 + Math.floor(next() * 3000), height: 1 + Math.floor(next() * 2000), deviceScaleFactor: [1, 1.25, 1.5, 2, 3][Math.floor(next() * 5)] });
  }
  const last = { width: 913, height: 677, deviceScaleFactor: 1.5 };
  sizes.push(last);
  const started = Date.now();
  for (let i = 0; i < sizes.length; i += 20) {
    await Promise.all(sizes.slice(i, i + 20).map((s) => session.send('Emulation.setDeviceMetricsOverride', { ...s, mobile: false })));
  }
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100))));
  t.diagnostic(`measured: ${sizes.length} changes of size in ${Date.now() - started} ms`);
  const after = { listeners: await listeners(), timers: await page.evaluate(() => window.liveTimers()) };
  const stormed = await shown(page);
  await page.close();

  const fresh = await browser.newPage();
  fresh.on('pageerror', (e) => errors.push(String(e)));
  await fresh.setViewport(last);
  await fresh.goto(url);
  await atPrompt(fresh, 20000);
  await chart(fresh);
  const opened = await shown(fresh);
  await fresh.close();
  await t.test(`after ${sizes.length} changes of size the screen is as a page opened at the last size shows it`, () => {
    assert.deepEqual(stormed, opened);
  });
  await t.test('no listener or timer more, no script errors', () => {
    assert.deepEqual(after, before);
    assert.deepEqual(errors, []);
  });
}

describe('the page used as it is not meant to be', { concurrency: browsers }, () => {
  const pool = browserPool(browsers);
  let server;
  let port;
  before(async () => {
    ({ server, port } = await serve(site, 0));
  });
  after(async () => {
    await pool.close();
    server?.close();
  });
  test('stored settings', (t) => pool.use(({ browser }) => storedSettings(t, browser, port)));
  test('input-method events in unusual orders', (t) => pool.use(({ browser }) => inputMethods(t, browser, port)));
  for (const paste of pastes) {
    test(`a paste of ${paste[0]}`, (t) => pool.use(({ browser }) => bigPaste(t, browser, port, paste)));
  }
  test('a storm of changes of size', (t) => pool.use(({ browser }) => resizeStorm(t, browser, port)));
});
