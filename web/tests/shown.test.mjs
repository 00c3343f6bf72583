// "What is shown" on the front page and on each program's page, in headless
// chromium: closed at first; its words are those of the help's sections of
// what the program shows (the native program's --help: the organs by their
// codes, the legend's marks and the pictures, the panel's words, the
// questions), the options named as the page's switches; opened on a
// program's page, it leaves the screen as large as before, the page
// scrolling to it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { birthEntry } from './support/runs.mjs';
import { nativeBin, site } from './support/setup.mjs';

const programs = ['organ-pictures', 'birth-tables'];
const switchNames = { '--any-year': '\u201cAny year\u201d', '--ask-again': '\u201cAsk again after a typo\u201d' };
const oneLine = (text) => text.replace(/\s+/g, ' ').trim();

// The help's words from its sections after the window's keys up to the
// environment, in one line.
function helpWords(program) {
  const lines = spawnSync(join(nativeBin, program), ['--help'], { encoding: 'utf8' }).stdout.split('\n');
  let from = lines.indexOf('Keys in the window:');
  while (lines[from] !== '') from += 1;
  const to = lines.indexOf('Environment:');
  assert.ok(from > 0 && to > from, 'the help\'s sections');
  return oneLine(lines.slice(from, to).join(' ').replace(/--any-year|--ask-again/g, (o) => switchNames[o]));
}

// Each section "What is shown" of the page: open or not, and its words as
// the help sets them out (a heading with its colon, each term and its text,
// a paragraph).
const pageSections = (page) => page.evaluate(() => [...document.querySelectorAll('details.shown')].map((details) => ({
  open: details.open,
  summary: details.querySelector('summary').textContent,
  words: [...details.querySelector('.shown-text').children].map((e) => {
    if (/^H\d$/.test(e.tagName)) return `${e.textContent}:`;
    return e.tagName === 'DL' ? [...e.children].map((c) => c.textContent).join(' ') : e.textContent;
  }).join(' ').replace(/\s+/g, ' ').trim(),
  textShown: details.querySelector('.shown-text').checkVisibility(),
})));

async function words(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  const front = await pageSections(page);
  await t.test('the front page: a closed "What is shown" for each program, in the help\'s words', () => {
    assert.equal(front.length, 2);
    front.forEach((section, i) => {
      assert.deepEqual({ open: section.open, shown: section.textShown, summary: section.summary }, { open: false, shown: false, summary: 'What is shown' });
      assert.equal(section.words, helpWords(programs[i]), programs[i]);
    });
  });
  for (const program of programs) {
    await page.goto(`http://127.0.0.1:${port}/${program}.html`);
    await atPrompt(page);
    const sections = await pageSections(page);
    await t.test(`${program}: a closed "What is shown", in the help's words`, () => {
      assert.equal(sections.length, 1);
      assert.deepEqual({ open: sections[0].open, shown: sections[0].textShown }, { open: false, shown: false });
      assert.equal(sections[0].words, helpWords(program));
    });
  }
  await page.close();
}

// The screen's box, the program's scale and where the section's text is.
const layout = (page) => page.evaluate(() => {
  const frame = document.getElementById('frame').getBoundingClientRect();
  const text = document.querySelector('details.shown .shown-text').getBoundingClientRect();
  const first = document.querySelector('details.shown .shown-text > *').getBoundingClientRect();
  const tools = document.getElementById('tools').getBoundingClientRect();
  return {
    frame: [frame.x, frame.y + scrollY, frame.width, frame.height].map(Math.round),
    scale: window.organclock.scale,
    text: { top: first.top + scrollY, left: text.left, height: text.height },
    toolsBottom: tools.bottom + scrollY,
    frameRight: frame.right,
    pageHeight: document.documentElement.scrollHeight,
    viewHeight: innerHeight,
  };
});

const views = [
  { name: '1366x768', view: { width: 1366, height: 768, deviceScaleFactor: 1 } },
  { name: '1920x1080 at 2x', view: { width: 1920, height: 1080, deviceScaleFactor: 2 } },
  { name: 'a phone, 412x915', view: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true } },
  { name: 'a phone held sideways, 915x412', view: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true }, beside: true },
];

async function opened(t, browser, port) {
  const page = await browser.newPage();
  for (const { name, view, beside } of views) {
    await page.setViewport(view);
    await page.goto(`http://127.0.0.1:${port}/birth-tables.html`);
    await atPrompt(page);
    await page.keyboard.type(birthEntry);
    await page.waitForFunction(() => window.organclock.waiting === 'key');
    const closed = await layout(page);
    await page.click('details.shown summary');
    // The screen fitted anew while the section is open, as at any change of the lines or the view.
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await page.evaluate(() => document.querySelector('details.shown .shown-text').scrollIntoView({ block: 'end' }));
    const open = await layout(page);
    await page.evaluate(() => scrollTo(0, 0));
    await page.click('details.shown summary');
    const shut = await layout(page);
    await t.test(`in a view of ${name} the opened section leaves the screen as it is, its text ${beside ? 'beside the screen' : 'under the lines'}`, () => {
      assert.deepEqual(open.frame, closed.frame, 'the screen while open');
      assert.equal(open.scale, closed.scale, 'the scale while open');
      assert.deepEqual(shut.frame, closed.frame, 'the screen once closed again');
      assert.ok(open.text.height > 100, `its text shows: ${JSON.stringify(open.text)}`);
      if (beside) {
        assert.ok(open.text.left >= open.frameRight, `beside the screen: ${JSON.stringify(open)}`);
      } else {
        assert.ok(open.text.top >= open.toolsBottom - 1, `under the lines: ${JSON.stringify(open)}`);
        assert.ok(open.pageHeight > open.viewHeight && closed.pageHeight <= closed.viewHeight + 1, 'the page scrolls to it');
      }
    });
  }
  await page.close();
}

describe('what is shown', () => {
  const served = servedSite(site);
  test('the help\'s words', (t) => words(t, served.browser, served.port));
  test('opened', (t) => opened(t, served.browser, served.port));
});
