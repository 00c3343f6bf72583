// The pages' screen in headless chromium: its size in views of several
// sizes (the largest 4:3 that fits above the lines under it), from
// screenshots that each grid line of the year chart shows with the same
// weight and that a whole factor shows whole pixels, the "whole pixels"
// switch; the cursor's blink, and the main thread's time while the program
// waits (printed as "measured:").
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { decodePng, differingScaled } from './support/png.mjs';
import { openYearChart } from './support/page-run.mjs';
import { yearChartRun } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// The frame's rectangle and how far down the lines under it reach.
const frameBox = (page) => page.evaluate(() => {
  const r = document.getElementById('frame').getBoundingClientRect();
  const lines = [...document.querySelector('main').children].filter((e) => !e.hidden && getComputedStyle(e).display !== 'none' &&
    getComputedStyle(e).position !== 'absolute');
  return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right,
    bottom: Math.max(...lines.map((e) => e.getBoundingClientRect().bottom)) };
});

async function screenshotOf(page, box) {
  return decodePng(Buffer.from(await page.screenshot({ type: 'png', clip: { x: box.x, y: box.y, width: box.width, height: box.height } })));
}

// The one-pixel grid lines of the picture's chart (colour 8): the columns
// and rows lit over most of its height or width.
function gridLines(picture) {
  const lit = (x, y) => picture.indices[y * 640 + x] === 8;
  const columns = [];
  const rows = [];
  for (let x = 20; x < 400; ++x) {
    let n = 0;
    for (let y = 20; y <= 300; ++y) n += lit(x, y) ? 1 : 0;
    if (n >= 250) columns.push(x);
  }
  for (let y = 15; y <= 305; ++y) {
    let n = 0;
    for (let x = 30; x <= 390; ++x) n += lit(x, y) ? 1 : 0;
    if (n >= 300) rows.push(y);
  }
  return { columns, rows };
}

// How much of each grid line the screenshot shows: the light across the
// line's band, the median along it, as a share of a line one screen pixel
// wide shown at the screenshot's scale. A line that vanished shows about 0,
// one doubled where others are not about twice the others.
function gridWeights(shot, picture, grid) {
  const s = shot.width / 640;
  const full = picture.palette[8 * 3 + 1] * s; // green of colour 8 across one scaled pixel
  const light = (x, y) => shot.rgba[(y * shot.width + x) * 4 + 1];
  const away = (v, lines) => lines.every((l) => Math.abs(l - v) > 4);
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const weigh = (line, along, across) => {
    const from = Math.max(0, Math.floor(line * s) - 1);
    const to = Math.ceil((line + 1) * s) + 1;
    return median(along.map((v) => {
      let sum = 0;
      for (let c = from; c <= to; ++c) sum += across(c, Math.floor((v + 0.5) * s));
      return sum;
    })) / full;
  };
  const ys = [];
  for (let y = 20; y <= 300; y += 7) if (away(y, grid.rows)) ys.push(y);
  const xs = [];
  for (let x = 35; x <= 390; x += 7) if (away(x, grid.columns)) xs.push(x);
  return [
    ...grid.columns.map((x) => weigh(x, ys, (c, r) => light(c, r))),
    ...grid.rows.map((y) => weigh(y, xs, (c, r) => light(r, c))),
  ];
}

// The screen fills the view: the largest 4:3 size above the lines under it,
// drawn whole at a whole factor and otherwise scaled so that every grid line
// of the year chart stays in sight with the same weight; the "whole pixels"
// switch keeps the largest whole factor, across visits.
async function screenSizes(t, browser, port) {
  const native = nativeRun(yearChartRun, 'sizes');
  const page = await browser.newPage();
  const open = async (view) => native.pictures[(await openYearChart(page, port, view)) - 1];
  const desktop = (width, height) => ({ width, height, deviceScaleFactor: 1 });
  const least = { '1920x950': [1150, 862], '1366x768': [850, 637], '412x915': [412, 0] };
  const views = [desktop(1920, 950), desktop(1366, 768), desktop(800, 500), desktop(1400, 1100),
    { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }];
  let picture = null;
  for (const view of views) {
    picture = await open(view);
    const name = `${view.width}x${view.height}`;
    const box = await frameBox(page);
    const [leastWidth, leastHeight] = least[name] || [0, 0];
    const fits = box.x >= -0.5 && box.right <= view.width + 0.5 && box.bottom <= view.height + 0.5;
    const largest = box.width >= view.width - 1 || box.bottom - box.y >= view.height - 2;
    const shape = Math.abs(box.width / box.height - 4 / 3) < 0.01;
    await t.test(`in a ${name} view the screen is ${box.width.toFixed(0)}x${box.height.toFixed(0)}, the largest 4:3 that fits` +
        (leastWidth ? ` (at least ${leastWidth}${leastHeight ? 'x' + leastHeight : ' wide'})` : ''), () => {
      const seen = JSON.stringify(box);
      assert.ok(fits, `within the view: ${seen}`);
      assert.ok(largest, `as wide or as high as the view: ${seen}`);
      assert.ok(shape, `4:3: ${seen}`);
      assert.ok(box.width >= leastWidth - 1 && box.height >= leastHeight, `at least ${leastWidth}x${leastHeight}: ${seen}`);
    });
    if (view.deviceScaleFactor === 1 && picture) {
      const grid = gridLines(picture);
      const weights = gridWeights(await screenshotOf(page, box), picture, grid);
      const low = Math.min(...weights);
      const high = Math.max(...weights);
      await t.test(`in a ${name} view each of the year chart's ${grid.columns.length + grid.rows.length} grid lines shows, none doubled unevenly`, () => {
        // 11 month lines and the frame's sides; 9 lines of tens.
        assert.equal(grid.columns.length, 13, 'columns');
        assert.equal(grid.rows.length, 9, 'rows');
        const weighed = `weights ${low.toFixed(2)} to ${high.toFixed(2)}`;
        assert.ok(low >= 0.6 && high <= 1.5 && high / low <= 1.5, weighed);
      });
    }
  }
  // A view whose fitting factor is whole: every pixel of the picture a 2x2 block.
  picture = await open(desktop(1280, 1100));
  let box = await frameBox(page);
  const twoByTwo = box.width === 1280 && box.height === 960 && picture ? differingScaled(await screenshotOf(page, box), picture, 2) : null;
  await t.test('in a 1280x1100 view the screen is 1280x960, each pixel two by two', () => {
    assert.equal(box.width, 1280, JSON.stringify(box));
    assert.equal(box.height, 960, JSON.stringify(box));
    assert.ok(picture, 'the native snapshot');
    assert.equal(twoByTwo, 0, 'pixels that differ');
  });

  // Whole pixels: in a 1920x950 view 640x480, one to one, again after a reload.
  picture = await open(desktop(1920, 950));
  await page.click('#whole');
  box = await frameBox(page);
  const oneToOne = box.width === 640 && box.height === 480 ? differingScaled(await screenshotOf(page, box), picture, 1) : null;
  await page.reload();
  await atPrompt(page);
  const kept = await page.evaluate(() => document.getElementById('whole').checked);
  const again = await frameBox(page);
  await t.test('"whole pixels" shows 640x480 one to one in a 1920x950 view, and is kept for the next visit', () => {
    assert.equal(box.width, 640, JSON.stringify(box));
    assert.equal(box.height, 480, JSON.stringify(box));
    assert.equal(oneToOne, 0, 'pixels that differ');
    assert.equal(kept, true, 'the switch after a reload');
    assert.equal(again.width, 640, 'the width after a reload');
  });
  // The largest whole factor that fits, or scaled down, its aspect kept, where 640x480 does not fit.
  for (const [w, h] of [[1400, 1300], [2000, 1200], [800, 700], [500, 500]]) {
    await page.setViewport(desktop(w, h));
    await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
    await atPrompt(page);
    const size = await frameBox(page);
    const factor = size.width / 640;
    const whole = Number.isInteger(factor) && size.height === 480 * factor;
    const fits = size.right <= w && size.bottom <= h;
    const nextTooBig = (factor + 1) * 640 > w || (factor + 1) * 480 + (size.bottom - size.y - size.height) > h;
    const ok = factor >= 1 ? whole && fits && nextTooBig : fits && Math.abs(size.width / size.height - 4 / 3) < 0.01;
    await t.test(`whole pixels: in a ${w}x${h} view the screen is ${size.width}x${size.height}`, () => assert.ok(ok, JSON.stringify(size)));
  }
  await page.click('#whole'); // off again for the tests after
  await page.close();
}

// The processor time the page's main thread takes while the program waits:
// at a prompt (the cursor blinking), and on a picture waiting for a key; each
// over a window of two seconds.
async function idleMeasurement(t, browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/organ-pictures.html`);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const windowMs = 2000;
  const measure = async (where) => {
    const before = await metric();
    await new Promise((done) => setTimeout(done, windowMs)); // the measuring window itself
    const after = await metric();
    const busy = (after.TaskDuration - before.TaskDuration) * 1000;
    t.diagnostic(`measured: idle page ${where}: ${busy.toFixed(1)} ms of main-thread work in ${windowMs} ms (${(busy / windowMs * 100).toFixed(2)} %)`);
  };
  await atPrompt(page);
  // The cursor blinks (250 ms on, 250 ms off): seen on and off within 700 ms.
  const seen = new Set();
  for (let i = 0; i < 7; ++i) {
    seen.add(await page.evaluate(() => getComputedStyle(document.getElementById('cursor')).opacity));
    await new Promise((done) => setTimeout(done, 100));
  }
  await t.test('the cursor blinks at a prompt', () => {
    assert.ok(seen.has('1') && seen.has('0'), `opacities seen: ${[...seen].join(' ')}`);
  });
  await measure('at a prompt, the cursor blinking');
  await page.keyboard.type('1990');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 5);
  await measure('on the wheel, waiting for a key');
  await page.close();
}

describe('the page\'s screen', () => {
  const served = servedSite(site);
  test('the screen\'s size', (t) => screenSizes(t, served.browser, served.port));
  test('an idle page', (t) => idleMeasurement(t, served.browser, served.port));
});
