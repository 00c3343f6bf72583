// The focus after the page's buttons, in headless chromium: a table printed
// from its Print button, or the picture saved with "Save picture", by the
// mouse or from the keyboard, gives the focus back to the screen once done
// (the print dialog closed), so that the next Enter answers the program and
// does not print or save again; after the program's end the focus stays on
// the button.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, focused, servedSite } from './support/browser.mjs';
import { birthEntry } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// Where the run is: the keys the program took, what it waits for, the prints
// made and the focus during each.
const where = (page) => page.evaluate(() => ({
  keys: window.organclock.keysPushed,
  waiting: window.organclock.waiting,
  ended: window.organclock.ended,
  prints: window.printed.length,
}));

async function focusAfterButtons(t, browser, port) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(page);
  // The print dialog: what it was given, and where the focus was while it was open.
  await page.evaluate(() => {
    window.printed = [];
    window.print = () => window.printed.push({
      focus: document.activeElement.textContent,
      alone: document.body.classList.contains('printing'),
    });
  });
  let pushed = 0;
  const type = async (text) => {
    await page.keyboard.type(text);
    pushed += [...text].length;
  };
  const settle = () => page.waitForFunction((n) => window.organclock.ended ||
    (window.organclock.waiting !== '' && window.organclock.keysPushed === n), { timeout: 20000 }, pushed);
  const printButton = (kind) => page.evaluateHandle((label) =>
    [...document.querySelectorAll('#prints button')].find((b) => b.textContent === label), `Print the ${kind} table`);

  // The nineteen-day table printed ("P"), the program waiting for Enter.
  await type(birthEntry + 'x');
  await page.keyboard.press('Escape');
  pushed += 1;
  await type('z1\n1\nName\nFamily\nP\n');
  await settle();

  // Each way of pressing a button, then (but for the first) Enter: the
  // program takes the Enter (one key more, or its end) and nothing is
  // printed again.
  const cases = [
    { what: 'a click on "Print the 19-day table"', kind: '19-day', how: 'click', prints: 1, enter: false },
    { what: 'Enter on "Print the 19-day table"', kind: '19-day', how: 'Enter', prints: 1 },
    // On to the 24-hour chart, where Enter adds the picked organ's curve.
    { what: 'Enter on "Save picture (F12)"', save: true, how: 'Enter', prints: 0,
      before: async () => {
        await type('1\n1\nx');
        await settle();
      } },
    { what: 'a click on "Save picture (F12)"', save: true, how: 'click', prints: 0 },
    // On to the 24-hour table, printed, and its button pressed from the keyboard.
    { what: 'Space on "Print the 24-hour table"', kind: '24-hour', how: 'Space', prints: 1, ends: true,
      before: async () => {
        await page.keyboard.press('Escape');
        pushed += 1;
        await settle();
        await type('\nP\n');
      } },
  ];
  for (const c of cases) {
    if (c.before) await c.before();
    await settle();
    const button = c.save ? await page.$('#save') : await printButton(c.kind);
    const start = await where(page);
    if (c.how === 'click') {
      await button.click();
    } else {
      await button.focus();
      await page.keyboard.press(c.how);
    }
    const afterButton = { focus: await focused(page), ...(await where(page)) };
    const print = (await page.evaluate(() => window.printed)).at(-1);
    let afterEnter = null;
    if (c.enter !== false) {
      await page.keyboard.press('Enter');
      pushed += 1;
      await settle();
      afterEnter = await where(page);
    }
    await t.test(`after ${c.what} the focus is back on the screen` + (afterEnter ? ' and Enter answers the program' : ''), () => {
      assert.equal(afterButton.focus, 'keys', 'the focus after the button');
      assert.equal(afterButton.prints - start.prints, c.prints, 'printed by the button');
      assert.equal(afterButton.keys, start.keys, 'keys the program took from the button');
      if (c.prints) {
        assert.deepEqual(print, { focus: `Print the ${c.kind} table`, alone: true }, 'the print dialog, the table alone');
      }
      if (!afterEnter) return;
      assert.equal(afterEnter.prints, afterButton.prints, 'printed again by Enter');
      if (c.ends) {
        assert.equal(afterEnter.ended, true, 'the program ended at the Enter');
      } else {
        assert.equal(afterEnter.keys, start.keys + 1, 'keys the program took');
        assert.notEqual(afterEnter.waiting, '', 'waiting again');
      }
    });
  }

  // After the end the screen takes no keys: the focus stays on the button.
  await page.waitForFunction(() => window.organclock.ended);
  await page.click('#save');
  const onSave = await focused(page);
  await (await printButton('19-day')).click();
  const onPrint = await page.evaluate(() => document.activeElement.textContent);
  await t.test('after the end the focus stays on the button pressed', () => {
    assert.equal(onSave, 'save');
    assert.equal(onPrint, 'Print the 19-day table');
  });
  await t.test('no script errors', () => assert.deepEqual(errors, []));
  await page.close();
}

describe('the focus after the page\'s buttons', () => {
  const served = servedSite(site);
  test('printing and saving', (t) => focusAfterButtons(t, served.browser, served.port));
});
