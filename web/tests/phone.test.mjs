// A phone, in headless chromium: held upright (412x915) the screen is at
// the top, full width, and the page says that turned the phone shows a
// larger screen; held sideways (915x412) it does, the lines in a column
// beside it. The touch bar shows the buttons of the keys that work where
// the program waits (Left and Right on birth-tables' charts, Up and Down in
// organ-pictures' legend, Enter, Esc), and a run of birth-tables tapped on
// them equals the native run. axe-core's rules hold on a phone too.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { atPrompt, axeAudit, servedSite } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { pageRun } from './support/page-run.mjs';
import { birthEntry, right } from './support/runs.mjs';
import { site } from './support/setup.mjs';

const upright = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sideways = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const left = '\x1b[D';

// What the phone shows: the screen's box, the turn notice, the buttons of
// the touch bar, and how far the lines reach.
const shown = (page) => page.evaluate(() => {
  const frame = document.getElementById('frame').getBoundingClientRect();
  const lines = [...document.querySelector('main').children].filter((e) => e !== document.getElementById('frame') && e.checkVisibility());
  const hint = document.getElementById('hint').getBoundingClientRect();
  return {
    frame: { x: frame.x, y: frame.y, width: frame.width, height: frame.height, bottom: frame.bottom, right: frame.right },
    turn: document.getElementById('turn').checkVisibility() ? document.getElementById('turn').textContent : null,
    buttons: [...document.querySelectorAll('#touch [data-key]')].filter((b) => b.checkVisibility()).map((b) => b.dataset.key),
    field: document.getElementById('typing').checkVisibility(),
    linesBottom: Math.max(...lines.map((e) => e.getBoundingClientRect().bottom)),
    hintLeft: hint.left,
  };
});

// The buttons shown at each wait of a short run of each program, typed on
// the phone's keyboard.
const waits = [
  { program: 'birth-tables', steps: [
    { keys: [], at: 'a prompt', buttons: ['enter'] },
    { keys: [...birthEntry], at: 'the year chart, any key', buttons: ['enter'] },
    { keys: ['x'], at: 'the year chart\'s labels', buttons: ['left', 'right', 'enter', 'esc'] },
    { keys: ['Escape'], at: 'the year chart, any key to close', buttons: ['enter'] },
    { keys: [...'z1\n1\nName\nFamily\nn\n'], at: 'the wait after the 19-day table', buttons: ['enter'] },
  ] },
  { program: 'organ-pictures', steps: [
    { keys: [], at: 'a prompt', buttons: ['enter'] },
    { keys: [...'1990\n'], at: 'the wheel, any key', buttons: ['enter'] },
    { keys: ['x'], at: 'the legend', buttons: ['up', 'down', 'enter', 'esc'] },
    { keys: ['\n'], at: 'the second picture\'s legend', buttons: ['up', 'down', 'enter', 'esc'] },
    { keys: ['Escape'], at: 'the end, Enter', buttons: ['enter'] },
  ] },
];

async function uprightAndSideways(t, browser, port) {
  const page = await browser.newPage();
  await page.emulate({ viewport: upright, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile' });
  for (const { program, steps } of waits) {
    await page.goto(`http://127.0.0.1:${port}/${program}.html`);
    await atPrompt(page);
    let pushed = 0;
    const seen = [];
    for (const step of steps) {
      for (const key of step.keys) {
        if (key === '\n') await page.keyboard.press('Enter');
        else if (key.length === 1) await page.keyboard.type(key);
        else await page.keyboard.press(key);
        pushed += 1;
      }
      await page.waitForFunction((n) => window.organclock.waiting !== '' && window.organclock.keysPushed === n, { timeout: 20000 }, pushed);
      seen.push({ ...(await shown(page)), at: step.at });
    }
    const first = seen[0];
    await t.test(`${program} upright: the screen at the top, full width, the page saying to turn the phone, all in the view`, () => {
      assert.ok(first.frame.y <= 1 && first.frame.width >= 411, JSON.stringify(first.frame));
      assert.equal(first.turn, 'Turn the phone for a larger screen.');
      assert.ok(first.linesBottom <= upright.height, `the lines reach ${first.linesBottom}`);
    });
    await t.test(`${program} upright: the touch bar's buttons are the keys that work at each wait`, () => {
      assert.deepEqual(seen.map((s) => [s.at, s.buttons]), steps.map((s) => [s.at, s.buttons]));
      assert.ok(seen.every((s) => s.field), 'the field to type into');
      seen.forEach((s) => assert.ok(s.linesBottom <= upright.height && s.frame.y <= 1, `${s.at}: ${JSON.stringify(s)}`));
    });
  }

  // Turned: a larger screen, the whole height, the lines beside it.
  const before = await shown(page);
  await page.setViewport(sideways);
  await page.waitForFunction((w) => document.getElementById('frame').getBoundingClientRect().width > w + 1, { timeout: 5000 }, before.frame.width)
    .catch(() => {});
  const turned = await shown(page);
  await t.test('turned sideways: a larger screen, the whole height of the view, the lines beside it, no notice', () => {
    assert.equal(turned.turn, null);
    assert.ok(turned.frame.width > before.frame.width * 1.2, `${turned.frame.width} wide against ${before.frame.width}`);
    assert.ok(Math.abs(turned.frame.height - sideways.height) <= 1 && turned.frame.y <= 1, JSON.stringify(turned.frame));
    assert.ok(turned.frame.x >= -0.5 && turned.frame.right <= sideways.width + 0.5, JSON.stringify(turned.frame));
    assert.ok(turned.hintLeft >= turned.frame.right, `the line under it is beside it: ${turned.hintLeft}`);
  });
  await page.close();
}

// birth-tables tapped on the touch bar, the keys typed into its field: Left
// and Right on both charts, Enter for any key.
const tapped = {
  name: 'birth-tables on a touch screen',
  program: 'birth-tables',
  input: birthEntry + '\n' + right + left + left + '\r\x1b' + '\n' + '1\n1\nName\nFamily\nn\n\n' + '1\n1\n' + '\n' + right + '\r\x1b' +
    '\n' + 'n\n\n',
  touch: true,
};

// axe-core's rules (as accessibility.test.mjs runs them) on a phone.
async function accessibility(t, browser, port) {
  const audit = async (page, where) => {
    const { violations } = await axeAudit(page);
    await t.test(`on a phone, ${where}: no violation`, () => assert.deepEqual(violations, []));
  };
  const page = await browser.newPage();
  await page.emulate({ viewport: upright, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile' });
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  const front = await page.evaluate(() => ({ wide: document.documentElement.scrollWidth, text: document.querySelector('main').textContent }));
  await t.test('on a phone the front page fits its width and says how to use the programs by touch', () => {
    assert.ok(front.wide <= upright.width, `${front.wide} wide`);
    assert.match(front.text, /tap the screen/);
  });
  await audit(page, 'the front page');
  for (const [program, answer] of [['organ-pictures', '1990\nx'], ['birth-tables', birthEntry + 'x']]) {
    await page.goto(`http://127.0.0.1:${port}/${program}.html`);
    await atPrompt(page);
    await audit(page, `${program} at a prompt`);
    await page.keyboard.type(answer);
    await page.waitForFunction((n) => window.organclock.waiting === 'key' && window.organclock.keysPushed === n, {}, answer.length);
    await page.click('details.shown summary');
    await audit(page, `${program} on a picture, "What is shown" open`);
  }
  await page.close();
}

describe('a phone', () => {
  const served = servedSite(site);
  test('upright and sideways', (t) => uprightAndSideways(t, served.browser, served.port));
  test(tapped.name, (t) => pageRun(t, served.lent, served.port, tapped, nativeRun(tapped, 'tapped'), 'tapped'));
  test('axe', (t) => accessibility(t, served.browser, served.port));
});
