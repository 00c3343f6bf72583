// The pages in headless chromium, the scripts given otherwise than by a
// keyboard's keys: on an emulated touch screen (its buttons and its text
// field), composed by an input method, inserted, pasted, and typed while the
// .wasm is held back; each compared with the native run as the keyboard's
// are (page-runs.test.mjs). And where keys go while the focus is on the
// page's controls, and which keys with modifiers are the program's.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { serve } from '../serve.mjs';
import { atPrompt, browserPool, focused } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { pageRun } from './support/page-run.mjs';
import { inputRuns } from './support/runs.mjs';
import { site } from './support/setup.mjs';

const browsers = 2;

// While the program runs, the page's controls keep their keys; Tab moves the
// focus at a prompt and is a key where the program waits for one; a key with
// a modifier goes to the program where it is one of its keys.
async function keysElsewhere(t, browser, port) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  await atPrompt(page);
  await page.evaluate(() => window.addEventListener('keydown', (e) => { window.lastKeyTaken = e.defaultPrevented; }));
  const pushed = () => page.evaluate(() => window.organclock.keysPushed);
  const onScreen = await focused(page);
  await page.keyboard.press('Tab');
  const tabbed = await focused(page);
  const afterTab = await pushed();
  await t.test('at a prompt Tab moves the focus from the screen on', () => {
    assert.equal(onScreen, 'keys');
    assert.notEqual(tabbed, 'keys');
    assert.equal(afterTab, 0, 'keys given to the program');
  });
  await page.focus('#whole');
  await page.keyboard.press('Space');
  const ticked = await page.evaluate(() => document.getElementById('whole').checked);
  await page.keyboard.press('Space');
  await page.focus('#save');
  await page.keyboard.press('1');
  const afterButton = await pushed();
  await t.test('while the program runs, Space ticks the focused switch and keys typed on a button stay there', () => {
    assert.equal(ticked, true, 'the switch ticked');
    assert.equal(afterButton, 0, 'keys given to the program');
  });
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
    await t.test(`on a picture ${keys.join('+')} ${taken ? 'goes to the program' : 'is left to the browser'}`, () => {
      assert.equal(after - before, taken ? 1 : 0, 'keys given to the program');
      assert.equal(prevented, taken, 'default prevented');
    });
  }
  await page.close();
}

describe('the page\'s other input', { concurrency: browsers }, () => {
  const pool = browserPool(browsers);
  let server;
  let port;
  let natives;
  before(async () => {
    natives = inputRuns.map((run, i) => nativeRun(run, i));
    ({ server, port } = await serve(site, 0));
  });
  after(async () => {
    await pool.close();
    server?.close();
  });
  inputRuns.forEach((run, i) => {
    test(run.name, (t) => pool.use((lent) => pageRun(t, lent, port, run, natives[i], i)));
  });
  test('keys where the focus is', (t) => pool.use(({ browser }) => keysElsewhere(t, browser, port)));
});
