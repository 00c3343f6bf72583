// The site as a whole: the weight of each program's page; both programs'
// manifests, which make them installable with their icons; the service
// worker's cache, which keeps every file of the site, so that with the
// server stopped a new tab still opens the front page and a program (in
// headless chromium); and the static server's answers.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';
import { atPrompt, canvasPixels, launchBrowser } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { decodePng, differingPixels } from './support/png.mjs';
import { keyboardRuns } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// Every file a program's page loads, each compressed with gzip -9.
describe('the page\'s weight', () => {
  for (const program of ['birth-tables', 'organ-pictures']) {
    test(`${program}: the page weighs under 400 kB compressed`, (t) => {
      const files = [`${program}.html`, 'page-view.js', 'page-output.js', 'page.js', 'page-input.js', 'page-settings.js', 'page.css', `${program}.js`, `${program}.wasm`];
      const sizes = files.map((f) => gzipSync(readFileSync(join(site, f)), { level: 9 }).length);
      const total = sizes.reduce((a, b) => a + b, 0);
      t.diagnostic(`measured: ${program}: page weight ${(total / 1000).toFixed(1)} kB compressed (${files.map((f, i) => `${f} ${(sizes[i] / 1000).toFixed(1)}`).join(', ')})`);
      assert.ok(total < 400000, `${total} bytes`);
    });
  }
});

// Both programs' manifests make them installable, with their icons; a first
// visit keeps every file of the site in a cache named after the build, and
// with the server stopped a new tab still opens the front page and
// organ-pictures at its first prompt, as the native program draws it.
async function offline(t, browser, firstPicture) {
  const { server, port } = await serve(site, 0);
  const base = `http://127.0.0.1:${port}`;
  const page = await browser.newPage();
  let stopped = false;
  try {
    const session = await page.createCDPSession();
    for (const program of ['birth-tables', 'organ-pictures']) {
      await page.goto(`${base}/${program}.html`);
      await atPrompt(page);
      const { data, errors } = await session.send('Page.getAppManifest');
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      let manifest = {};
      try { manifest = JSON.parse(data); } catch { /* checked below */ }
      const icons = [];
      for (const icon of manifest.icons || []) {
        const bytes = Buffer.from(await (await fetch(`${base}/${icon.src}`)).arrayBuffer());
        const png = decodePng(bytes);
        icons.push(`${png.width}x${png.height}` === icon.sizes ? icon.sizes : `${icon.sizes}=${png.width}x${png.height}`);
      }
      const type = (await fetch(`${base}/${program}.webmanifest`, { method: 'HEAD' })).headers.get('content-type');
      await t.test(`${program}: its manifest (${type}) names it, with icons of 192 and 512 pixels, standalone`, () => {
        assert.deepEqual(errors, [], data);
        assert.equal(manifest.name, { 'birth-tables': 'Birth Tables', 'organ-pictures': 'Organ Pictures' }[program]);
        assert.equal(manifest.short_name, program);
        assert.equal(manifest.display, 'standalone');
        assert.equal(manifest.start_url, `${program}.html`);
        assert.ok(manifest.background_color, 'a background colour');
        assert.ok(manifest.theme_color, 'a theme colour');
        assert.equal(icons.join(' '), '192x192 512x512 192x192 512x512'); // for any use, then maskable
        assert.equal(type, 'application/manifest+json');
      });
      await t.test(`${program}: the browser can install it`, () => assert.deepEqual(installabilityErrors, []));
    }
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const caches = await page.evaluate(async () => {
      const kept = {};
      for (const name of await caches.keys()) {
        kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
      }
      return kept;
    });
    const names = Object.keys(caches);
    const files = readdirSync(site).filter((f) => f !== 'service-worker.js').sort();
    const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
    await t.test(`a first visit keeps the site's ${files.length} files in the cache ${names[0]}, named after the build`, () => {
      assert.equal(names.length, 1, JSON.stringify(names));
      assert.match(names[0], /^organclock-[0-9a-f]{16}$/);
      assert.ok(worker.includes(`'${names[0]}'`), 'the worker names the cache');
      assert.deepEqual(caches[names[0]], files);
    });

    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    stopped = true;
    const down = await fetch(`${base}/index.html`).then(() => false, () => true);
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(String(e)));
    await tab.goto(`${base}/`);
    const front = await tab.evaluate(() => ({
      heading: document.querySelector('h1') && document.querySelector('h1').textContent,
      pictures: [...document.images].filter((i) => i.complete && i.naturalWidth === 640).length,
    }));
    await tab.click('a[href="organ-pictures.html"]');
    await atPrompt(tab, 20000);
    const differing = differingPixels(await canvasPixels(tab), firstPicture);
    await t.test('with the server stopped a new tab opens the front page with its pictures and organ-pictures at its first prompt', () => {
      assert.ok(down, 'the server is down');
      assert.deepEqual(front, { heading: 'organclock', pictures: 2 });
      assert.equal(differing, 0, 'pixels that differ');
      assert.deepEqual(errors, []);
    });
    const measured = await tab.evaluate(() => window.organclock.firstPromptMs);
    t.diagnostic(`measured: organ-pictures: load to the first prompt ${measured.toFixed(0)} ms (offline, from the service worker's cache)`);
    await tab.close();
  } finally {
    await page.close();
    if (!stopped) server.close();
  }
}

test('installable and offline', async (t) => {
  const native = nativeRun(keyboardRuns.find((r) => r.program === 'organ-pictures'), 'organ-pictures');
  const { browser } = await launchBrowser();
  try {
    await offline(t, browser, native.pictures[0]);
  } finally {
    await browser.close();
  }
});

// The port asked for, or the next free one when it is taken; the page's files
// with their types; nothing outside the folder; a malformed address answered;
// GET and HEAD only; every answer marked nosniff.
describe('server', () => {
  let first;
  let second;
  before(async () => {
    first = await serve(site, 0);
    second = await serve(site, first.port);
  });
  after(() => {
    first?.server.close();
    second?.server.close();
  });

  // The tests run side by side and the system hands out ports next to one
  // another, so the port after a taken one may be taken too by the time it
  // is asked for: a few pairs are tried, and one must give the next port.
  test('a taken port gives the next one', async () => {
    const seen = [];
    for (let tries = 0; tries < 5; ++tries) {
      const taken = await serve(site, 0);
      const next = await serve(site, taken.port);
      taken.server.close();
      next.server.close();
      assert.ok(next.port > taken.port, `${taken.port} then ${next.port}`);
      seen.push(`${taken.port} then ${next.port}`);
      if (next.port === taken.port + 1) return;
    }
    assert.fail(`never the next port: ${seen.join(', ')}`);
  });

  const cases = [
    // [method, path, status, type, allow]
    ['GET', '/', 200, 'text/html; charset=utf-8'],
    ['GET', '/birth-tables.wasm', 200, 'application/wasm'],
    ['GET', '/organ-pictures.js', 200, 'text/javascript; charset=utf-8'],
    ['GET', '/organ-pictures.webmanifest', 200, 'application/manifest+json'],
    ['GET', '/birth-tables-512.png', 200, 'image/png'],
    ['GET', '/..%2fCMakeCache.txt', 403, null], // the build's own files, beside the folder
    ['GET', '/%E0%A4%A', 400, 'text/plain'],
    ['GET', '/missing.html', 404, 'text/plain'],
    ['HEAD', '/index.html', 200, 'text/html; charset=utf-8'],
    ['POST', '/index.html', 405, 'text/plain', 'GET, HEAD'],
    ['PUT', '/page.js', 405, 'text/plain', 'GET, HEAD'],
    ['DELETE', '/birth-tables.html', 405, 'text/plain', 'GET, HEAD'],
    ['OPTIONS', '/', 405, 'text/plain', 'GET, HEAD'],
  ];
  for (const [method, path, status, type, allow = null] of cases) {
    test(`${method} ${path} gives ${status}${type ? ' ' + type : ''}${allow ? ', Allow: ' + allow : ''}, nosniff`, async () => {
      const response = await fetch(`http://127.0.0.1:${second.port}${path}`, { method });
      const body = await response.arrayBuffer();
      assert.equal(response.status, status);
      if (type !== null) assert.equal(response.headers.get('content-type'), type);
      assert.equal(response.headers.get('allow'), allow);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff');
      if (method === 'HEAD') assert.equal(body.byteLength, 0, 'no body');
    });
  }
});
