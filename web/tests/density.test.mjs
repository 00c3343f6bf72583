// The screen on high-density displays, in headless chromium: at two device
// pixels a CSS pixel or more the picture is drawn at the whole factor at or
// above the device pixels the screen covers, so that the browser only ever
// scales it down, and what is drawn is the program's screen at that factor;
// "whole pixels" still shows each pixel as a square of whole device pixels.
// (At one device pixel a CSS pixel, screen.test.mjs checks the sizes.)
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { servedSite } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { decodePng, differingScaled } from './support/png.mjs';
import { openYearChart } from './support/page-run.mjs';
import { yearChartRun } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// The picture as shown: its size, and the pixels of the drawn canvas that
// are not the program's screen scaled by the factor.
const drawn = (page) => page.evaluate(() => {
  const view = document.getElementById('view');
  const screen = document.getElementById('screen');
  const frame = document.getElementById('frame').getBoundingClientRect();
  const k = window.organclock.factor;
  const shown = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  const source = screen.getContext('2d').getImageData(0, 0, 640, 480).data;
  let differing = 0;
  for (let y = 0; y < view.height; ++y) {
    for (let x = 0; x < view.width; ++x) {
      const i = (y * view.width + x) * 4;
      const j = (Math.floor(y / k) * 640 + Math.floor(x / k)) * 4;
      if (shown[i] !== source[j] || shown[i + 1] !== source[j + 1] || shown[i + 2] !== source[j + 2]) differing += 1;
    }
  }
  return { ratio: window.devicePixelRatio, scale: window.organclock.scale, factor: k, canvas: [view.width, view.height],
    css: [frame.width, frame.height], x: frame.x, y: frame.y, differing };
});

// The share of the screenshot's pixels that are none of the picture's
// colours: the soft edges of a picture scaled up.
function blended(shot, picture) {
  const colours = new Set();
  for (let i = 0; i < picture.palette.length; i += 3) {
    colours.add((picture.palette[i] << 16) | (picture.palette[i + 1] << 8) | picture.palette[i + 2]);
  }
  let count = 0;
  for (let i = 0; i < shot.rgba.length; i += 4) {
    if (!colours.has((shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2])) count += 1;
  }
  return count / (shot.width * shot.height);
}

async function dense(t, browser, port) {
  const native = nativeRun(yearChartRun, 'dense');
  const page = await browser.newPage();
  const views = [
    { width: 1366, height: 768, deviceScaleFactor: 2 },
    { width: 1920, height: 1080, deviceScaleFactor: 2 },
    { width: 1024, height: 768, deviceScaleFactor: 3 },
    { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  ];
  for (const view of views) {
    const picture = native.pictures[(await openYearChart(page, port, view)) - 1];
    const d = await drawn(page);
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png',
      clip: { x: d.x, y: d.y, width: d.css[0], height: d.css[1] } })));
    t.diagnostic(`measured: ${view.width}x${view.height} at ${view.deviceScaleFactor}x: drawn at ${d.canvas.join('x')} for ` +
      `${d.css.map((v) => v.toFixed(0)).join('x')} CSS pixels, ${(blended(shot, picture) * 100).toFixed(1)} % of the pixels shown blended`);
    await t.test(`${view.width}x${view.height} at ${view.deviceScaleFactor}x: the picture is drawn at the factor at or above ` +
        `the device pixels (${d.canvas[0]} for ${d.css[0].toFixed(0)} CSS pixels), only ever scaled down`, () => {
      const seen = JSON.stringify({ ...d, differing: undefined });
      assert.ok(picture, 'the native snapshot');
      assert.equal(d.factor, Math.max(1, Math.ceil(d.scale - 1e-6)), `the next whole factor: ${seen}`);
      assert.deepEqual(d.canvas, [640 * d.factor, 480 * d.factor], seen);
      assert.ok(d.canvas[0] >= d.css[0] * d.ratio && d.canvas[1] >= d.css[1] * d.ratio, `no fewer pixels than the device's: ${seen}`);
      assert.ok(d.canvas[0] / d.css[0] >= 1.9, `at least 1.9 canvas pixels a CSS pixel: ${seen}`);
      assert.equal(d.differing, 0, 'pixels of the drawn canvas that are not the screen at the factor');
    });
  }

  // Whole pixels on a 2x screen: the largest whole factor of device pixels,
  // the picture drawn at it and shown as drawn, each pixel a square of them.
  const picture = native.pictures[(await openYearChart(page, port, views[0])) - 1];
  await page.click('#whole');
  const d = await drawn(page);
  const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png',
    clip: { x: d.x, y: d.y, width: d.css[0], height: d.css[1] } })));
  const differing = shot.width === d.canvas[0] ? differingScaled(shot, picture, d.factor) : null;
  await page.click('#whole'); // off again
  await t.test('whole pixels at 1366x768 on a 2x screen: each pixel two by two device pixels', () => {
    const seen = JSON.stringify({ ...d, differing: undefined, shot: [shot.width, shot.height] });
    assert.ok(picture, 'the native snapshot');
    assert.equal(d.scale, 2, seen);
    assert.deepEqual(d.css, [640, 480], seen);
    assert.deepEqual(d.canvas, [1280, 960], seen);
    assert.deepEqual([shot.width, shot.height], [1280, 960], seen);
    assert.equal(differing, 0, 'pixels of the screenshot that differ');
  });
  await page.close();
}

describe('the screen on high-density displays', () => {
  const served = servedSite(site);
  test('the picture drawn', (t) => dense(t, served.browser, served.port));
});
