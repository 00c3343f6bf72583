// The program's settings on its page, in headless chromium: the switches
// "Any year" and "Ask again after a typo", kept by the browser as "Whole
// pixels" is (on only where they read "1"), and the page's address, whose
// parameters turn them on for a visit without changing what is kept. The
// program runs with the options they stand for: at each point checked the
// canvas equals the native program's snapshot with the same options, at its
// start, at "Start again", and offline from the service worker's cache.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { serve } from '../serve.mjs';
import { canvasPixels, launchBrowser, servedSite } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { differingPixels, samePicture } from './support/png.mjs';
import { site } from './support/setup.mjs';

// birth-tables' year of birth past 2020 (asked again, or taken with
// --any-year), then letters where a number is asked (the end of the run, or
// asked again with --ask-again): four ends, one for each set of options.
const script = '2050\nabc\n';
const options = { anyYear: '--any-year', askAgain: '--ask-again' };

const natives = new Map();
function native(args) {
  const key = args.join(' ');
  if (!natives.has(key)) {
    natives.set(key, nativeRun({ program: 'birth-tables', input: script, args }, `settings${key.replace(/ ?--/g, '-')}`));
  }
  return natives.get(key);
}

const switches = (page) => page.evaluate(() => ({
  anyYear: document.getElementById('any-year').checked,
  askAgain: document.getElementById('ask-again').checked,
  kept: [localStorage.getItem('organclock.anyYear'), localStorage.getItem('organclock.askAgain')],
}));

async function atFirstPrompt(page, run = 1) {
  await page.waitForFunction((n) => window.organclock && window.organclock.run === n && window.organclock.waiting === 'line',
    { timeout: 20000 }, run);
}

// The script typed into the program, a line at a time, up to a run-time
// error's report (which waits for a key); then where the program is and
// whether the canvas is the native run's snapshot of that point, the native
// program given the options `args`.
async function typeScript(page, args) {
  for (const line of script.split('\n').slice(0, -1)) {
    const before = await page.evaluate(() => window.organclock.keysPushed);
    await page.keyboard.type(line + '\n');
    await page.waitForFunction((n) => window.organclock.waiting !== '' && window.organclock.keysPushed === n,
      { timeout: 20000 }, before + line.length + 1);
    if (await page.evaluate(() => window.organclock.waiting === 'key')) break;
  }
  const shots = await page.evaluate(() => window.organclock.shots);
  const now = await page.evaluate(() => window.organclock.waiting === 'key' ? 'the report' : 'a prompt');
  const run = native(args);
  // The report is the native run's last snapshot, after its last output.
  const picture = now === 'the report' ? run.pictures.at(-1) : run.pictures[shots - 1];
  return {
    now,
    differing: picture ? differingPixels(await canvasPixels(page), picture) : 'no native snapshot',
    // 100: the native run's input ran out at a prompt
    native: { 100: 'a prompt', 106: 'the report' }[run.exitCode] || run.exitCode,
  };
}

const argsOf = (on) => Object.keys(options).filter((k) => on[k]).map((k) => options[k]);

// Each address: what is kept before, and the switches it opens the page with.
const addresses = [
  { query: '', kept: {}, on: {} },
  { query: '?any-year&ask-again', kept: {}, on: { anyYear: true, askAgain: true } },
  { query: '?any-year=0', kept: {}, on: { anyYear: true } },
  { query: '?colour=red&ask-again=no&anyyear', kept: {}, on: { askAgain: true } },
  { query: '', kept: { anyYear: '1' }, on: { anyYear: true } },
  { query: '', kept: { anyYear: 'true', askAgain: 'on' }, on: {} },
  { query: '?any-year', kept: { askAgain: '1' }, on: { anyYear: true, askAgain: true } },
];

async function address(t, browser, port) {
  const ends = [[], ['--any-year'], ['--ask-again'], ['--any-year', '--ask-again']].map((args) => native(args).pictures.at(-1));
  await t.test('the script ends on a screen of its own for each set of options', () => {
    for (let i = 0; i < ends.length; ++i) {
      for (let j = i + 1; j < ends.length; ++j) assert.ok(!samePicture(ends[i], ends[j]), `${i} and ${j}`);
    }
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  for (const { query, kept, on } of addresses) {
    await page.evaluate((kept) => {
      localStorage.clear();
      for (const [key, value] of Object.entries(kept)) localStorage.setItem(`organclock.${key}`, value);
    }, kept);
    await page.goto(`http://127.0.0.1:${port}/birth-tables.html${query}`);
    await atFirstPrompt(page);
    const shown = await switches(page);
    const args = argsOf(on);
    const ran = await typeScript(page, args);
    const keptText = JSON.stringify(kept);
    await t.test(`birth-tables.html${query} with ${keptText} kept: ${args.join(' ') || 'no option'}, nothing kept anew`, () => {
      assert.deepEqual({ anyYear: shown.anyYear, askAgain: shown.askAgain }, { anyYear: !!on.anyYear, askAgain: !!on.askAgain });
      assert.deepEqual(shown.kept, [kept.anyYear ?? null, kept.askAgain ?? null], 'what is kept');
      assert.equal(ran.now, ran.native, 'at a prompt, or a run-time error\'s report');
      assert.equal(ran.differing, 0, 'pixels that differ from the native snapshot');
    });
  }
  await t.test('no script errors', () => assert.deepEqual(errors, []));
  await page.close();
}

// A switch turned on is kept, and the program takes it when it starts again
// (not the run under way), and at the next visit.
async function startAgain(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await atFirstPrompt(page);
  await page.click('#ask-again');
  await page.click('#frame');
  const first = await typeScript(page, []);
  await page.keyboard.press('x'); // closes the report
  await page.waitForFunction(() => window.organclock.ended);
  const code = await page.evaluate(() => window.organclock.exitCode);
  await t.test('switched on during a run, "Ask again after a typo" is kept and the run goes on without it', async () => {
    assert.deepEqual(await switches(page), { anyYear: false, askAgain: true, kept: [null, '1'] });
    assert.equal(first.now, 'the report');
    assert.equal(first.native, 'the report');
    assert.equal(first.differing, 0, 'pixels that differ');
    assert.equal(code, 106);
  });
  await page.click('#again');
  await atFirstPrompt(page, 2);
  const again = await typeScript(page, ['--ask-again']);
  await t.test('"Start again" runs the program with --ask-again', () => {
    assert.equal(again.now, 'a prompt');
    assert.equal(again.differing, 0, 'pixels that differ');
  });
  await page.reload();
  await atFirstPrompt(page);
  const next = await switches(page);
  await page.click('#ask-again');
  const off = await switches(page);
  await t.test('the next visit has it on; switched off, it is kept off', () => {
    assert.deepEqual(next, { anyYear: false, askAgain: true, kept: [null, '1'] });
    assert.deepEqual(off, { anyYear: false, askAgain: false, kept: [null, '0'] });
  });
  await page.close();
}

// The address with its parameters opens the page from the service worker's
// cache, the server stopped, with the options on.
async function offline(t) {
  const { server, port } = await serve(site, 0);
  const base = `http://127.0.0.1:${port}`;
  const { browser } = await launchBrowser();
  let stopped = false;
  try {
    const page = await browser.newPage();
    await page.goto(`${base}/birth-tables.html`);
    await atFirstPrompt(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    stopped = true;
    const down = await fetch(`${base}/birth-tables.html`).then(() => false, () => true);
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(String(e)));
    await tab.goto(`${base}/birth-tables.html?any-year&ask-again`);
    await atFirstPrompt(tab);
    const shown = await switches(tab);
    const ran = await typeScript(tab, ['--any-year', '--ask-again']);
    await t.test('offline, birth-tables.html?any-year&ask-again runs with both options', () => {
      assert.ok(down, 'the server is down');
      assert.deepEqual(shown, { anyYear: true, askAgain: true, kept: [null, null] });
      assert.equal(ran.now, 'a prompt');
      assert.equal(ran.differing, 0, 'pixels that differ');
      assert.deepEqual(errors, []);
    });
  } finally {
    await browser.close();
    if (!stopped) server.close();
  }
}

describe('the program\'s settings', () => {
  const served = servedSite(site);
  test('the switches and the address', (t) => address(t, served.browser, served.port));
  test('kept, and taken at "Start again"', (t) => startAgain(t, served.browser, served.port));
  test('the address offline', (t) => offline(t));
});
