// The web build in node: the unit tests built for WebAssembly, and both
// programs built for node, run headless on the scripts of the native window
// tests, their exit codes and every snapshot, decoded, equal to the native
// program's (the oracle).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { nativeRun } from './support/native.mjs';
import { decodePng, samePicture } from './support/png.mjs';
import { runs } from './support/runs.mjs';
import { buildWeb, work } from './support/setup.mjs';

test('unit tests in node', (t) => {
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', join(buildWeb, 'node', 'web_unit_tests.js')], {
    encoding: 'utf8',
    timeout: 120000,
  });
  const summary = /\[  PASSED  \] (\d+) tests?/.exec(result.stdout);
  if (summary) t.diagnostic(`${summary[1]} tests passed`);
  const failures = (result.stdout + result.stderr).split('\n').filter((l) => l.includes('FAILED') || l.includes('Failure'));
  assert.equal(result.status, 0, failures.join('; ') || `exit code ${result.status}`);
});

describe('the programs in node', () => {
  runs.forEach((run, index) => {
    test(run.name, async (t) => {
      const native = nativeRun(run, index);
      const shots = join(work, `node-${index}`);
      mkdirSync(shots, { recursive: true });
      const result = spawnSync(process.execPath, ['--no-experimental-fetch', join(buildWeb, 'node', `${run.program}.js`), '--window'], {
        input: run.input,
        env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots },
        timeout: 60000,
      });
      const files = readdirSync(shots).sort();
      await t.test(`exit code ${native.exitCode}`, () => assert.equal(result.status, native.exitCode, String(result.stderr)));
      await t.test(`${native.pictures.length} snapshots`, () => assert.equal(files.length, native.pictures.length));
      await t.test('every snapshot decodes to the native one', () => {
        const differing = files.filter((f, i) => i < native.pictures.length &&
          !samePicture(decodePng(readFileSync(join(shots, f))), native.pictures[i]));
        assert.deepEqual(differing, []);
      });
    });
  });
});
