// A program's page on paper, in headless chromium: printed with the
// browser's own Print (Ctrl+P), a chart page is its screen as shown, whole,
// as wide as the page (no higher than it), with none of the page's controls,
// on one sheet; a printed table's sheet is the table alone (page-run.mjs
// checks it).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { decodePng } from './support/png.mjs';
import { birthEntry, right } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// The charts: the year chart of birth-tables, the wheel of organ-pictures
// with its legend's highlight.
const charts = [
  { program: 'birth-tables', input: birthEntry + 'x' + right, keys: 18,
    type: async (page) => {
      await page.keyboard.type(birthEntry + 'x');
      await page.keyboard.press('ArrowRight');
    } },
  { program: 'organ-pictures', input: '1990\nx', keys: 6,
    type: (page) => page.keyboard.type('1990\nx') },
];

// What the page shows on paper: the frame's box, the elements shown beside
// it (with a box of their own), and the page's size.
const onPaper = (page) => page.evaluate(() => {
  const frame = document.getElementById('frame').getBoundingClientRect();
  const shown = [...document.querySelectorAll('body *')].filter((e) => {
    if ((e.closest('#frame') && e.id !== 'keys') || e.contains(document.getElementById('frame'))) return false;
    const r = e.getBoundingClientRect();
    return getComputedStyle(e).display !== 'none' && getComputedStyle(e).visibility !== 'hidden' && r.width > 1 && r.height > 1;
  }).map((e) => e.id || e.tagName.toLowerCase());
  return { frame: { x: frame.x, y: frame.y, width: frame.width, height: frame.height },
    page: [document.documentElement.clientWidth, document.documentElement.clientHeight], shown };
});

// Pixels of the screenshot (of the whole page) that are not the picture
// scaled by the whole `factor` from the frame's top left, or, outside the
// frame, not the page's black.
function differingOnPage(shot, picture, factor, left, top) {
  let inFrame = 0;
  let outside = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const i = (y * shot.width + x) * 4;
      const px = Math.floor((x - left) / factor);
      const py = Math.floor((y - top) / factor);
      if (x >= left && y >= top && px < 640 && py < 480) {
        const p = picture.indices[py * 640 + px] * 3;
        if (shot.rgba[i] !== picture.palette[p] || shot.rgba[i + 1] !== picture.palette[p + 1] || shot.rgba[i + 2] !== picture.palette[p + 2]) {
          inFrame += 1;
        }
      } else if (shot.rgba[i] !== 0 || shot.rgba[i + 1] !== 0 || shot.rgba[i + 2] !== 0) {
        outside += 1;
      }
    }
  }
  return { inFrame, outside };
}

// The PDF's pages (chromium's PDFs name each page object once).
const pdfPages = (bytes) => (bytes.toString('latin1').match(/\/Type\s*\/Page(?![s\w])/g) || []).length;

async function paper(t, browser, port) {
  const page = await browser.newPage();
  for (const chart of charts) {
    const native = nativeRun({ program: chart.program, input: chart.input }, `paper-${chart.program}`);
    // The page is 1280x960 wide on paper: the picture two by two, exactly.
    await page.setViewport({ width: 1280, height: 960, deviceScaleFactor: 1 });
    await page.goto(`http://127.0.0.1:${port}/${chart.program}.html`);
    await atPrompt(page);
    await chart.type(page);
    await page.waitForFunction((n) => window.organclock.waiting === 'key' && window.organclock.keysPushed === n, {}, chart.keys);
    const picture = native.pictures[(await page.evaluate(() => window.organclock.shots)) - 1];
    const onScreen = await onPaper(page);

    await page.emulateMediaType('print');
    const whole = await onPaper(page);
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png', fullPage: true })));
    const differing = picture ? differingOnPage(shot, picture, 2, Math.round(whole.frame.x), Math.round(whole.frame.y)) : null;
    await t.test(`${chart.program}: on a page of 1280x960 the chart is the whole page, each pixel two by two, with nothing else`, () => {
      assert.ok(picture, 'the native snapshot');
      assert.ok(onScreen.shown.includes('save') && onScreen.shown.includes('hint'), `on the screen the controls show: ${onScreen.shown}`);
      assert.deepEqual(whole.frame, { x: 0, y: 0, width: 1280, height: 960 });
      assert.deepEqual(whole.shown, [], 'shown besides the screen');
      assert.deepEqual([shot.width, shot.height], [1280, 960], 'the page\'s size');
      assert.deepEqual(differing, { inFrame: 0, outside: 0 }, 'pixels that differ');
    });

    // Pages of other shapes: the largest 4:3 that fits, as wide as the page
    // or as high as it, at the top, centred.
    const shapes = [];
    for (const [w, h] of [[794, 1123], [1056, 816], [1366, 768]]) {
      await page.setViewport({ width: w, height: h, deviceScaleFactor: 1 });
      const box = await onPaper(page);
      const width = Math.min(w, h * 4 / 3);
      const fits = Math.abs(box.frame.width - width) < 0.5 && Math.abs(box.frame.height - width * 3 / 4) < 0.5 &&
        box.frame.y === 0 && Math.abs(box.frame.x - (w - width) / 2) < 0.5 && box.shown.length === 0;
      if (!fits) shapes.push(`${w}x${h}: ${JSON.stringify(box)}`);
    }
    await t.test(`${chart.program}: on pages of other shapes the chart is the largest 4:3 that fits, alone`, () => {
      assert.deepEqual(shapes, []);
    });
    await page.emulateMediaType(null);
    await page.setViewport({ width: 1280, height: 960, deviceScaleFactor: 1 });

    // Printed: one sheet, upright on A4 and across on Letter.
    const sheets = [];
    for (const [format, landscape] of [['A4', false], ['Letter', true]]) {
      sheets.push(pdfPages(Buffer.from(await page.pdf({ format, landscape }))));
    }
    const back = await onPaper(page);
    await t.test(`${chart.program}: printed on A4 upright and on Letter across, one sheet each; the screen as before after`, () => {
      assert.deepEqual(sheets, [1, 1]);
      assert.deepEqual(back, onScreen);
    });
  }
  await page.close();
}

describe('a program\'s page on paper', () => {
  const served = servedSite(site);
  test('a chart printed', (t) => paper(t, served.browser, served.port));
});
