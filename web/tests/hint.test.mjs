// The line under the canvas, in headless chromium: the keys of the moment,
// taken from the program's title after its dash. The desktop window's title
// names F12 and Alt+Enter on the text screen; the page has buttons of its own
// and no Alt+Enter, so its title never names them and its prompts keep the
// page's own words. After a table the program waits for Enter, and says so.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { birthEntry } from './support/runs.mjs';
import { site } from './support/setup.mjs';

const typeTheAnswer = 'Type the answer; Enter ends it, Backspace takes back a character';

const shown = (page) => page.evaluate(() => ({ title: document.title, hint: document.getElementById('hint').textContent }));

async function hints(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(page);
  const prompt = await shown(page);
  await page.keyboard.type(birthEntry + 'x');
  await page.keyboard.press('Escape');
  await page.keyboard.type('z1\n1\nName\nFamily\nn\n');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 37);
  const table = await shown(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.organclock.waiting === 'line' && window.organclock.keysPushed === 38);
  const next = await shown(page);
  await page.close();

  await t.test('at a prompt the title is the program\'s name alone and the line says how to answer', () => {
    assert.deepEqual(prompt, { title: 'birth-tables', hint: typeTheAnswer });
  });
  await t.test('after the nineteen-day table the line says Enter goes on, without the window\'s keys', () => {
    assert.deepEqual(table, { title: 'birth-tables \u2014 Enter: go on', hint: 'Enter: go on' });
  });
  await t.test('at the next prompt the line says how to answer again', () => {
    assert.deepEqual(next, { title: 'birth-tables', hint: typeTheAnswer });
  });
  await t.test('neither the title nor the line names F12 or Alt+Enter', () => {
    for (const { title, hint } of [prompt, table, next]) {
      assert.doesNotMatch(`${title} ${hint}`, /F12|Alt/);
    }
  });
}

describe('the line under the canvas', () => {
  const served = servedSite(site);
  test('its hints', (t) => hints(t, served.browser, served.port));
});
