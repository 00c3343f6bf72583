// A new build put on the server while a page of the old one is open, in
// headless chromium: the next visit installs the new build's service worker,
// which waits while pages of the old build are open; they run their own
// build's script and .wasm ("Start again" too, with the module they
// compiled, even once the new build took over) and say that a new version is
// ready, with a button that loads it. The builds differ in their imports
// (support/second-build.mjs): a page that mixed them would not start.
import assert from 'node:assert/strict';
import { copyFileSync, cpSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { serve } from '../serve.mjs';
import { atPrompt, axeAudit, launchBrowser } from './support/browser.mjs';
import { secondBuild } from './support/second-build.mjs';
import { site, work } from './support/setup.mjs';


// What the page shows and runs: the note beside its tools, its button, which
// build's script runs, and how often it fetched the .wasm.
const looks = (page) => page.evaluate(() => {
  const notes = document.getElementById('notes');
  return {
    note: notes ? notes.textContent.trim() : '',
    role: notes && notes.getAttribute('role'),
    buttons: notes ? [...notes.querySelectorAll('button')].map((b) => b.textContent) : [],
    second: globalThis.organclockSecondBuild === true,
    wasmFetches: performance.getEntriesByType('resource').filter((e) => e.name.endsWith('.wasm')).length,
  };
});

// organ-pictures to its end (1990, a key for the wheel, Esc), then "Start
// again" (in the front tab: a tab behind takes no clicks): whether the second
// run reaches its first prompt.
async function startAgain(page) {
  await page.bringToFront();
  await page.click('#frame');
  await page.keyboard.type('1990\n');
  await page.waitForFunction(() => window.organclock.waiting === 'key');
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.organclock.waiting === 'key' && window.organclock.keysPushed === 6);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.organclock.ended);
  const run = await page.evaluate(() => window.organclock.run);
  await page.click('#again');
  await page.waitForFunction((n) => window.organclock.run === n + 1 && (window.organclock.waiting === 'line' || window.organclock.ended),
    { timeout: 20000 }, run);
  return page.evaluate(() => ({ ended: window.organclock.ended, said: document.getElementById('ended').hidden ? '' : document.getElementById('ended-text').textContent }));
}

test('a new build on the server while a page is open', async (t) => {
  const served = join(work, 'served');
  cpSync(site, served, { recursive: true });
  const second = secondBuild(site, join(work, 'second'));
  const { server, port } = await serve(served, 0);
  const { browser } = await launchBrowser();
  const url = `http://127.0.0.1:${port}/organ-pictures.html`;
  const errors = [];
  const open = async () => {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url);
    await atPrompt(page, 20000);
    return page;
  };
  try {
    const old = await open();
    await old.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    const first = await looks(old);
    await t.test('a first visit says nothing of a new version', () => {
      assert.deepEqual(first, { note: '', role: 'status', buttons: [], second: false, wasmFetches: 1 });
    });

    for (const file of second.files) copyFileSync(join(work, 'second', file), join(served, file));
    // The next visit finds the new build's worker, which installs its cache.
    const other = await open();
    await old.waitForFunction(async (name) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && !registration.installing && await caches.has(name);
    }, { timeout: 20000, polling: 100 }, second.cacheName);
    await old.waitForFunction(() => window.organclock.newBuild, { timeout: 5000 }).catch(() => {});
    const [oldLooks, otherLooks] = [await looks(old), await looks(other)];
    await t.test('the open pages, and the visit that found the new build, run the old one and say a new version is ready', () => {
      for (const seen of [oldLooks, otherLooks]) {
        assert.deepEqual(seen, { note: 'A new version is ready: Reload', role: 'status', buttons: ['Reload'], second: false, wasmFetches: 1 });
      }
    });
    await t.test('axe finds nothing on a page with the note', async () => assert.deepEqual((await axeAudit(old)).violations, []));

    const again = await startAgain(old);
    const afterAgain = await looks(old);
    await t.test('"Start again" runs the page\'s own build, without fetching the .wasm again', () => {
      assert.deepEqual(again, { ended: false, said: '' });
      assert.equal(afterAgain.wasmFetches, 1);
      assert.deepEqual(errors, []);
    });

    // Its Reload: the new build takes over and the page runs it.
    await Promise.all([old.waitForNavigation(), old.click('#notes button')]);
    await atPrompt(old, 20000);
    const reloaded = await looks(old);
    const kept = await old.evaluate(() => caches.keys());
    await t.test('"Reload" loads the new build, whose worker keeps only its own cache', () => {
      assert.deepEqual(reloaded, { note: '', role: 'status', buttons: [], second: true, wasmFetches: 1 });
      assert.deepEqual(kept, [second.cacheName]);
    });

    // The other page, now under the new build's worker, still runs its own.
    const otherAgain = await startAgain(other);
    const otherAfter = await looks(other);
    await t.test('a page left on the old build starts again with its own module once the new build took over', () => {
      assert.deepEqual(otherAgain, { ended: false, said: '' });
      assert.equal(otherAfter.second, false);
      assert.equal(otherAfter.wasmFetches, 1);
      assert.equal(otherAfter.note, 'A new version is ready: Reload');
    });
    await Promise.all([other.waitForNavigation(), other.click('#notes button')]);
    await atPrompt(other, 20000);
    const otherReloaded = await looks(other);
    await t.test('its Reload loads the new build', () => assert.equal(otherReloaded.second, true));
    await t.test('no script errors', () => assert.deepEqual(errors, []));
  } finally {
    await browser.close();
    server.close();
  }
});
