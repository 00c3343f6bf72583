// The pages for screen readers, in headless chromium: the screen's text in a
// polite live region, against the native program's dialogue, brought up to
// date at each wait for input; and axe-core's rules (WCAG 2.1 A and AA, best
// practices) on every page, at a prompt and on a picture.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, axeAudit, servedSite } from './support/browser.mjs';
import { nativeScreenRows } from './support/native.mjs';
import { birthEntry } from './support/runs.mjs';
import { site } from './support/setup.mjs';

const regionRows = (page) => page.evaluate(() => [...document.getElementById('screen-text').children].map((row) => row.textContent));

// The screen's text in a polite live region: the text screen's rows at each
// prompt (scrolled as the screen scrolls), not changed by each echoed
// character; on a picture, which picture it is and its keys.
async function screenText(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  await atPrompt(page);
  const region = await page.evaluate(() => {
    const r = document.getElementById('screen-text');
    return { live: r.getAttribute('aria-live'), role: r.getAttribute('role') };
  });
  const first = await regionRows(page);
  const want = nativeScreenRows('organ-pictures', []);
  await t.test('organ-pictures: at the first prompt a polite live region holds the screen\'s text', () => {
    assert.equal(region.live, 'polite', JSON.stringify(region));
    assert.deepEqual(first, want);
  });
  await page.keyboard.type('18');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 2);
  const typing = await regionRows(page);
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('1899\n');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 9);
  const after = await regionRows(page);
  const wantAfter = nativeScreenRows('organ-pictures', [{ line: '1899' }]);
  await t.test('organ-pictures: the live region is brought up to date at the next prompt, not at each character typed', () => {
    assert.deepEqual(typing, first, 'while typed');
    assert.deepEqual(after, wantAfter, 'at the next prompt');
  });
  await page.keyboard.type('1990\n');
  await page.waitForFunction(() => window.organclock.waiting === 'key');
  const wheel = await page.evaluate(() => [[...document.getElementById('screen-text').children].map((row) => row.textContent), document.getElementById('hint').textContent]);
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 15);
  const choosing = await page.evaluate(() => [[...document.getElementById('screen-text').children].map((row) => row.textContent), document.getElementById('hint').textContent]);
  await t.test('organ-pictures: on a picture the live region says which picture it is and the keys that work', () => {
    assert.deepEqual(wheel[0], ['organ-pictures: the organ wheel of 1990.', `Keys: ${wheel[1]}.`]);
    assert.equal(wheel[1], 'any key: clear the wheel');
    assert.deepEqual(choosing[0], ['organ-pictures: the organ wheel of 1990.', `Keys: ${choosing[1]}.`]);
    assert.notEqual(choosing[1], wheel[1]);
  });
  await page.close();

  // A screen that scrolled: the nineteen-day table.
  const birth = await browser.newPage();
  await birth.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(birth);
  await birth.keyboard.type(birthEntry + 'x');
  await birth.keyboard.press('Escape');
  await birth.keyboard.type('z1\n1\nName\nFamily\nn\n');
  await birth.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 37);
  const table = await regionRows(birth);
  const wantTable = nativeScreenRows('birth-tables', [{ line: '1950' }, { line: '1' }, { line: '1' }, { line: '0' }, { line: '2000' },
    { keys: 'x\x1bz' }, { line: '1' }, { line: '1' }, { line: 'Name' }, { line: 'Family' }, { line: 'n' }]);
  // The screen is full: 29 rows and the blank row of the cursor.
  await t.test('birth-tables: after the nineteen-day table the live region holds the scrolled screen\'s rows', () => {
    assert.equal(wantTable.length, 29, 'the native screen\'s rows');
    assert.deepEqual(table, wantTable);
  });
  await birth.close();
}

// axe-core's rules (WCAG 2.1 A and AA, best practices) on the front page and
// on both programs' pages at a prompt and on a picture.
async function accessibility(t, browser, port) {
  const audit = async (page, where) => {
    const result = await axeAudit(page);
    await t.test(`${where}: no violation of ${result.rules} rules`, () => assert.deepEqual(result.violations, []));
  };
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  await audit(page, 'the front page');
  for (const [program, answer] of [['organ-pictures', '1990\n'], ['birth-tables', birthEntry]]) {
    await page.goto(`http://127.0.0.1:${port}/${program}.html`);
    await atPrompt(page);
    await audit(page, `${program} at a prompt`);
    await page.keyboard.type(answer);
    await page.waitForFunction(() => window.organclock.waiting === 'key');
    await audit(page, `${program} on a picture`);
  }
  await page.close();
}

describe('for screen readers', () => {
  const served = servedSite(site);
  test('the live region', (t) => screenText(t, served.browser, served.port));
  test('axe', (t) => accessibility(t, served.browser, served.port));
});
