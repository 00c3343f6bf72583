// A screen reader follows the program, in headless chromium: on a picture
// the live region says, a line each, what the picture is, the organ
// highlighted on it (as drawn, and its organ's name as the help gives it)
// and the keys that work; as the arrows move the highlight only its line
// changes, so that only it is read; a run-time error is said as soon as it
// is shown. The window's title keeps its words, and the answer field is
// one line.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { nativeBin, site } from './support/setup.mjs';

// The help's organs, in its order (the legend's): [code, name].
function helpOrgans(program) {
  const lines = spawnSync(join(nativeBin, program), ['--help'], { encoding: 'utf8' }).stdout.split('\n');
  const from = lines.findIndex((l) => l.startsWith('Organs, by their codes'));
  const organs = [];
  for (let i = from + 1; lines[i] !== ''; ++i) organs.push(lines[i].trim().split(/ {2,}/));
  return organs;
}

// The live region's rows, each marked so that a row the page made anew
// shows as such: `fresh` the rows that are not the elements they were at the
// last look.
async function rows(page) {
  return page.evaluate(() => {
    const list = [...document.getElementById('screen-text').children];
    const seen = list.map((row) => row.dataset.seen === row.textContent);
    list.forEach((row) => { row.dataset.seen = row.textContent; });
    return { text: list.map((row) => row.textContent), fresh: seen.map((s, i) => s ? -1 : i).filter((i) => i >= 0),
      title: document.title };
  });
}

function keyPresser(page) {
  let pushed = 0;
  return async (keys) => {
    for (const key of keys) {
      if (key.length === 1) await page.keyboard.type(key);
      else await page.keyboard.press(key);
      pushed += 1;
    }
    await page.waitForFunction((n) => window.organclock.ended || (window.organclock.waiting !== '' && window.organclock.keysPushed === n),
      { timeout: 20000 }, pushed);
    return rows(page);
  };
}

async function organPictures(t, browser, port) {
  const organs = helpOrgans('organ-pictures');
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  await atPrompt(page);
  const field = await page.evaluate(() => [document.getElementById('keys').tagName, document.getElementById('keys').type]);
  const press = keyPresser(page);
  const wheel = await press([...'1990', 'Enter']);
  const legend = await press(['x']);
  await t.test('organ-pictures: the wheel named by its year, a line each for it and the keys', () => {
    assert.deepEqual(field, ['INPUT', 'text'], 'the answer field is one line');
    assert.deepEqual(wheel.text, ['organ-pictures: the organ wheel of 1990.', 'Keys: any key: clear the wheel.']);
    assert.deepEqual(legend.text, ['organ-pictures: the organ wheel of 1990.', 'Keys: Up/Down: organ, Enter: relative diagram, Esc: end.']);
    assert.deepEqual(legend.fresh, [1], 'only the keys\' line is new');
  });
  // The year's organ is the fourth of the legend: three rows up is GI's.
  await press(['ArrowUp', 'ArrowUp']);
  const gi = await press(['ArrowUp']);
  await t.test('organ-pictures: Up to the first row of the legend says its text as drawn and its organ', () => {
    assert.deepEqual(gi.text, ['organ-pictures: the organ wheel of 1990.', '(+)GI-max  D:20.03 H:06 Y:1987, large intestine',
      'Keys: Up/Down: organ, Enter: relative diagram, Esc: end.']);
    assert.deepEqual(gi.fresh, [1], 'only the highlight\'s line is new');
    assert.equal(gi.title, 'organ-pictures \u2014 Up/Down: organ, Enter: relative diagram, Esc: end', 'the title as ever');
  });
  const steps = [];
  for (let i = 0; i < 12; ++i) steps.push(await press(['ArrowDown']));
  await t.test('organ-pictures: Down through the legend says each organ in turn, only its line anew, round to GI', () => {
    const years = [];
    steps.forEach((step, i) => {
      const [code, name] = organs[(i + 1) % 12];
      assert.deepEqual(step.fresh, [1], `step ${i + 1}`);
      const match = new RegExp(`^\\([+-]\\) ?${code}-max  D:\\d\\d\\.\\d\\d H:\\d\\d Y:(\\d{4}), ${name}$`).exec(step.text[1]);
      assert.ok(match, `step ${i + 1}: ${step.text[1]}`);
      years.push(Number(match[1]));
    });
    assert.deepEqual(years.sort(), Array.from({ length: 12 }, (_, k) => 1984 + k), 'the years of the cycle of 1990');
    assert.equal(steps[11].text[1], gi.text[1]);
  });
  const second = await press(['Enter']);
  await t.test('organ-pictures: Enter names the second picture by the organ it is relative to', () => {
    assert.equal(second.text[0], 'organ-pictures: the activity of each organ relative to GI, large intestine.');
    assert.equal(second.text[1], gi.text[1]);
  });
  await page.close();
}

async function birthTables(t, browser, port) {
  const organs = new Map(helpOrgans('birth-tables'));
  // The labels under the charts follow the tables' columns (the help's 19-day table).
  const help = spawnSync(join(nativeBin, 'birth-tables'), ['--help'], { encoding: 'utf8' }).stdout.replace(/\s+/g, ' ');
  const columns = /a column an organ in its colour: ([A-Z ]+?) 24-hour table/.exec(help)[1].trim().split(' ');
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(page);
  const press = keyPresser(page);
  const year = await press([...'1950', 'Enter', '1', 'Enter', '1', 'Enter', '0', 'Enter', ...'2000', 'Enter']);
  await press(['x']);
  const steps = [];
  for (let i = 0; i < 12; ++i) steps.push(await press(['ArrowRight']));
  const done = await press(['Escape']);
  await t.test('birth-tables: the year chart named by its year; Right along the labels says each label and its organ', () => {
    assert.deepEqual(year.text, ['birth-tables: the year chart of 2000.', 'Keys: any key: clear the chart.']);
    assert.equal(columns.length, 12, columns.join(' '));
    steps.forEach((step, i) => {
      const code = columns[(i + 1) % 12];
      assert.match(step.text[1], new RegExp(`^[+-]${code}, ${organs.get(code)}$`), `step ${i + 1}`);
      assert.deepEqual(step.fresh, i === 0 ? [1, 2] : [1], `step ${i + 1}: the new lines`);
    });
    assert.deepEqual(done.text.slice(1), [steps[11].text[1], 'Keys: any key: close.'], 'after Esc');
  });
  await press(['z', '1', 'Enter', '1', 'Enter', ...'Name', 'Enter', ...'Family', 'Enter', 'n', 'Enter', 'Enter', '1', 'Enter', '1', 'Enter']);
  await press(['x']);
  const day = await press(['ArrowLeft']);
  await t.test('birth-tables: the 24-hour chart named by its day; Left from the first label is the last', () => {
    assert.deepEqual(day.text, ['birth-tables: the 24-hour chart of 1.1.2000.', `-F, ${organs.get('F')}`,
      'Keys: Left/Right: organ, Enter: add its curve, Esc: done.']);
    assert.equal(day.title, 'birth-tables \u2014 Left/Right: organ, Enter: add its curve, Esc: done', 'the title as ever');
  });
  await page.close();
}

// A run-time error is read as soon as it is shown: while its report waits for a key.
async function runtimeError(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
  await atPrompt(page);
  const press = keyPresser(page);
  const report = await press([...'abc', 'Enter']);
  const state = await page.evaluate(() => [window.organclock.waiting, window.organclock.ended]);
  await t.test('birth-tables: letters for a number: the run-time error is in the live region before any key', () => {
    assert.deepEqual(state, ['key', false], 'the report waits for a key');
    assert.ok(report.text.some((row) => row.startsWith('Runtime error 106')), report.text.join('\n'));
    assert.ok(report.fresh.length > 0, 'read anew');
  });
  await page.close();
}

describe('a screen reader follows the program', () => {
  const served = servedSite(site);
  test('organ-pictures', (t) => organPictures(t, served.browser, served.port));
  test('birth-tables', (t) => birthTables(t, served.browser, served.port));
  test('a run-time error', (t) => runtimeError(t, served.browser, served.port));
});
