// The page load of the bench: birth-tables' page and the floor page
// (build-web/bench-site: the same page and canvas presenter over a main that
// waits for a key) loaded in turn in Debian's headless chromium, PAIRS pairs
// after one warm-up load of each, every load in a fresh browser context
// (nothing cached), timed from the start of loading to the program's first
// wait for keys (the page's firstPromptMs), as the page test measures it.
// puppeteer-core is web/'s (npm ci there).
//
//   node bench/page-bench.mjs BUILD_WEB PAIRS
//
// Prints one JSON object: {"loads": [[PROGRAM_MS, FLOOR_MS], ...]}.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [buildWeb, pairsText] = process.argv.slice(2);
if (!buildWeb || !pairsText) {
  console.error('usage: node bench/page-bench.mjs BUILD_WEB PAIRS');
  process.exit(2);
}
const pairs = Number(pairsText);
const pages = [
  { name: 'program', site: join(resolve(buildWeb), 'site'), program: 'birth-tables' },
  { name: 'floor', site: join(resolve(buildWeb), 'bench-site'), program: 'floor-page' },
];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH');
}

// One load in a fresh context: milliseconds to the first wait for keys.
async function load(browser, page) {
  const context = await browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    await tab.setViewport({ width: 1400, height: 1100 });
    await tab.goto(`http://127.0.0.1:${page.port}/${page.program}.html`);
    await tab.waitForFunction(() => window.organclock && window.organclock.waiting !== '', { timeout: 20000 });
    return await tab.evaluate(() => window.organclock.firstPromptMs);
  } finally {
    await context.close();
  }
}

const result = { loads: [] };
const require = createRequire(join(here, '..', 'web', 'package.json'));
const puppeteerModule = require('puppeteer-core');
const puppeteer = puppeteerModule.default ?? puppeteerModule;
const servers = [];
const profile = mkdtempSync(join(tmpdir(), 'organclock-bench-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--window-size=1400,1100'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
let browser;
try {
  for (const page of pages) {
    const { server, port } = await serve(page.site, 0);
    servers.push(server);
    page.port = port;
  }
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  for (const page of pages) {
    await load(browser, page); // warm-up
  }
  for (let i = 0; i < pairs; ++i) {
    const order = i % 2 === 0 ? pages : [...pages].reverse();
    const times = {};
    for (const page of order) {
      times[page.name] = await load(browser, page);
    }
    result.loads.push([times.program, times.floor]);
  }
} finally {
  if (browser) await browser.close();
  for (const server of servers) server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(JSON.stringify(result));
