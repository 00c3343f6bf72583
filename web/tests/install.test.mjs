// Each program installed as people expect it, in headless chromium: its
// manifest names it as its desktop entry does; its scope is its own, so that
// an installed program keeps to its pages and leaves the other's to the
// browser, with its start within it; its icons are there at their sizes, a
// maskable one among them with the whole drawing inside the safe zone; the
// README's picture is its screenshot; every file named is kept offline.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { atPrompt, servedSite } from './support/browser.mjs';
import { decodePng } from './support/png.mjs';
import { site } from './support/setup.mjs';

const top = new URL('../../', import.meta.url);
const programs = ['birth-tables', 'organ-pictures'];
const desktopName = (program) => /^Name=(.*)$/m.exec(readFileSync(new URL(`desktop/${program}.desktop`, top), 'utf8'))[1];

// A maskable icon: opaque to its edges (RGB), and outside the safe zone (the
// circle of 40% of the size about the centre) nothing but its background;
// the drawing's extent (its pixels not the background) inside it.
function maskable(png) {
  const size = png.width;
  const at = (x, y) => png.rgba.readUInt32BE((y * size + x) * 4);
  const background = at(0, 0);
  let outside = 0;
  let [left, right, upper, lower] = [size, -1, size, -1];
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const v = at(x, y);
      if (v === background) continue;
      // The pixel's corner farthest from the centre.
      const dx = Math.max(Math.abs(x - size / 2), Math.abs(x + 1 - size / 2));
      const dy = Math.max(Math.abs(y - size / 2), Math.abs(y + 1 - size / 2));
      if (Math.hypot(dx, dy) > 0.4 * size) outside += 1;
      left = Math.min(left, x);
      right = Math.max(right, x);
      upper = Math.min(upper, y);
      lower = Math.max(lower, y);
    }
  }
  return { background: background.toString(16).padStart(8, '0'), opaque: png.colourType === 2, outside,
    extent: [(right - left + 1) / size, (lower - upper + 1) / size] };
}

async function installable(t, browser, port) {
  const base = `http://127.0.0.1:${port}/`;
  const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
  const kept = JSON.parse(/const files = (\[.*\]);/.exec(worker)[1]);
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  for (const program of programs) {
    const other = programs.find((p) => p !== program);
    await page.goto(`${base}${program}.html`);
    await atPrompt(page);
    const { url, data, errors, manifest: parsed } = await session.send('Page.getAppManifest');
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    const manifest = JSON.parse(data);

    await t.test(`${program}: named "${desktopName(program)}" as on the desktop, the command its short name; the browser can install it`, () => {
      assert.deepEqual(errors, []);
      assert.equal(manifest.name, desktopName(program));
      assert.equal(parsed.name, desktopName(program));
      assert.equal(manifest.short_name, program);
      assert.deepEqual(installabilityErrors, []);
    });

    // The scope as chromium reads it: a prefix of the addresses it keeps.
    const inScope = (file) => new URL(file, base).href.startsWith(parsed.scope);
    const own = [`${program}.html`, `${program}.html?x=1`, `${program}.js`, `${program}.wasm`, `${program}.webmanifest`, `${program}-192.png`];
    const others = [`${other}.html`, `${other}.js`, `${other}.wasm`, 'index.html', ''];
    await t.test(`${program}: its scope ${new URL(parsed.scope).pathname} holds its start and its own files, not the other's nor the front page`, () => {
      assert.equal(parsed.startUrl, new URL(`${program}.html`, url).href);
      assert.ok(inScope(parsed.startUrl), 'the start within the scope');
      assert.deepEqual(own.filter((f) => !inScope(f)), [], 'its own files out of the scope');
      assert.deepEqual(others.filter(inScope), [], 'other files within the scope');
    });

    const icons = [];
    const pictures = {};
    for (const icon of manifest.icons) {
      const png = decodePng(Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer()));
      icons.push(`${icon.purpose} ${icon.sizes}${`${png.width}x${png.height}` === icon.sizes ? '' : `=${png.width}x${png.height}`}`);
      if (icon.purpose === 'maskable') pictures[icon.sizes] = maskable(png);
    }
    await t.test(`${program}: icons at 192 and 512 pixels, for any use and maskable`, () => {
      assert.deepEqual(icons.sort(), ['any 192x192', 'any 512x512', 'maskable 192x192', 'maskable 512x512']);
    });
    await t.test(`${program}: each maskable icon opaque, black to its edges, its drawing whole inside the safe zone`, () => {
      for (const [sizes, m] of Object.entries(pictures)) {
        const seen = `${sizes}: ${JSON.stringify(m)}`;
        assert.equal(m.background, '000000ff', seen);
        assert.equal(m.opaque, true, seen);
        assert.equal(m.outside, 0, seen);
        // The drawing is there, not a speck: over a third of the icon each way.
        assert.ok(m.extent[0] > 0.35 && m.extent[1] > 0.35, seen);
      }
    });

    const shots = [];
    for (const shot of manifest.screenshots || []) {
      const bytes = Buffer.from(await (await fetch(new URL(shot.src, url))).arrayBuffer());
      const png = decodePng(bytes);
      shots.push({ src: shot.src, sizes: shot.sizes, size: `${png.width}x${png.height}`, type: shot.type,
        form_factor: shot.form_factor, labelled: typeof shot.label === 'string' && shot.label.length > 20,
        readme: bytes.equals(readFileSync(new URL(`doc/${program}.png`, top))) });
    }
    await t.test(`${program}: the README's picture its wide screenshot, at its size`, () => {
      assert.deepEqual(shots, [{ src: `${program}.png`, sizes: '640x480', size: '640x480', type: 'image/png',
        form_factor: 'wide', labelled: true, readme: true }]);
      assert.deepEqual(parsed.screenshots.map((s) => s.formFactor), ['kWide'], 'as chromium reads it');
    });

    const named = [...manifest.icons, ...(manifest.screenshots || [])].map((i) => i.src);
    await t.test(`${program}: the service worker keeps every file its manifest names`, () => {
      assert.deepEqual(named.filter((f) => !kept.includes(f)), []);
      assert.ok(kept.includes(`${program}.webmanifest`));
    });
  }
  await page.close();
}

describe('installed as people expect', () => {
  const served = servedSite(site);
  test('the manifests', (t) => installable(t, served.browser, served.port));
});
