// Debian's headless chromium driven by puppeteer-core (web/'s node_modules,
// which web/test-web installs with npm ci): browsers of their own with their
// downloads followed, and what the tests read from a page.
import { existsSync, mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../../serve.mjs';
import { work } from './setup.mjs';

export { KnownDevices } from 'puppeteer-core';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--window-size=1400,1100'];
if (process.getuid?.() === 0) args.push('--no-sandbox');

// A browser of its own (its own profile), with its downloads followed:
// `downloads` (guid -> {name, state}) the downloads since it was last
// cleared, `downloadsDone(count)` resolves once `count` of them are finished.
export async function launchBrowser() {
  const executablePath = findChromium();
  if (executablePath === null) {
    throw new Error('chromium is not on PATH (nor named by CHROMIUM)');
  }
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args,
    userDataDir: mkdtempSync(join(work, 'profile-')),
    defaultViewport: { width: 1400, height: 1100 },
  });
  const browserSession = await browser.target().createCDPSession();
  const downloads = new Map(); // guid -> {name, state}
  const waiters = [];
  browserSession.on('Browser.downloadWillBegin', (e) => downloads.set(e.guid, { name: e.suggestedFilename, state: 'inProgress' }));
  browserSession.on('Browser.downloadProgress', (e) => {
    const d = downloads.get(e.guid);
    if (d && (e.state === 'completed' || e.state === 'canceled')) {
      d.state = e.state;
      waiters.splice(0).forEach((w) => w());
    }
  });
  const downloadsDone = (count, timeoutMs = 20000) => new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${count} downloads not finished`)), timeoutMs);
    const look = () => {
      if ([...downloads.values()].filter((d) => d.state !== 'inProgress').length >= count) {
        clearTimeout(timer);
        done();
      } else {
        waiters.push(look);
      }
    };
    look();
  });
  return { browser, browserSession, downloads, downloadsDone };
}

// Up to `count` browsers, launched as they are needed, each lent to one
// caller at a time: the runs of tests side by side, each browser's one after
// the other.
export function browserPool(count) {
  const launched = [];
  const idle = [];
  const queue = [];
  return {
    async use(job) {
      let lent = idle.pop();
      if (!lent && launched.length < count) {
        const launching = launchBrowser();
        launched.push(launching);
        lent = await launching;
      } else if (!lent) {
        lent = await new Promise((done) => queue.push(done));
      }
      try {
        return await job(lent);
      } finally {
        const next = queue.shift();
        if (next) next(lent);
        else idle.push(lent);
      }
    },
    async close() {
      const all = await Promise.allSettled(launched);
      await Promise.all(all.filter((b) => b.status === 'fulfilled').map((b) => b.value.browser.close()));
    },
  };
}

// The program's screen, one canvas pixel a screen pixel: its RGBA bytes.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// axe-core's rules (WCAG 2.1 A and AA, best practices) on the page as it
// is: how many rules were run, and each violation with the elements it names.
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
export async function axeAudit(page) {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(() => axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
  }).then((r) => ({ rules: r.passes.length + r.violations.length + r.incomplete.length + r.inapplicable.length,
    violations: r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`) })));
}

// Until the program's page waits for a line (its first question, or the next
// one): `timeout` in ms, puppeteer's own where none is given.
export const atPrompt = (page, timeout) => page.waitForFunction(
  () => window.organclock && window.organclock.waiting === 'line', timeout ? { timeout } : {});

export const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// For a suite: the site in `folder` served and a browser lent to its tests,
// both ended after them. `served.port`, `served.lent` and `served.browser`
// are there once the suite's `before` has run.
export function servedSite(folder) {
  const served = {};
  before(async () => {
    ({ server: served.server, port: served.port } = await serve(folder, 0));
    served.lent = await launchBrowser();
    served.browser = served.lent.browser;
  });
  after(async () => {
    await served.lent?.browser.close();
    served.server?.close();
  });
  return served;
}
