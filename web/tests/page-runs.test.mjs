// The pages in headless chromium, the scripts typed on a keyboard: at every
// wait for keys the canvas (read back at 1x) equals the native snapshot of
// that point, pixel for pixel; the printed tables' downloads, and what their
// Print buttons print, equal the native print jobs byte for byte; F12
// downloads a PNG that decodes to the native snapshot, also after the end;
// the end of the program and "Start again" from the keyboard.
import { after, before, describe, test } from 'node:test';
import { serve } from '../serve.mjs';
import { browserPool } from './support/browser.mjs';
import { nativeRun } from './support/native.mjs';
import { pageRun } from './support/page-run.mjs';
import { keyboardRuns } from './support/runs.mjs';
import { site } from './support/setup.mjs';

// The runs in a few browsers side by side, each browser's one after the other.
const browsers = 2;

describe('the pages typed on a keyboard', { concurrency: browsers }, () => {
  const pool = browserPool(browsers);
  let server;
  let port;
  let natives;
  before(async () => {
    natives = keyboardRuns.map((run, i) => nativeRun(run, i));
    ({ server, port } = await serve(site, 0));
  });
  after(async () => {
    await pool.close();
    server?.close();
  });
  keyboardRuns.forEach((run, i) => {
    test(run.name, (t) => pool.use((lent) => pageRun(t, lent, port, run, natives[i], i)));
  });
});
