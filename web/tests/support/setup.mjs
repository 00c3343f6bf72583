// What every test file of the web build is given (web/test-web sets it):
// the native programs, the oracle, in ORGANCLOCK_NATIVE_BIN, and the web
// build in ORGANCLOCK_BUILD_WEB; and a folder of its own for the run's files,
// removed after its tests.
import { after } from 'node:test';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const given = (name) => {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: run the tests with web/test-web, or set ORGANCLOCK_NATIVE_BIN ` +
      '(the native build\'s bin folder) and ORGANCLOCK_BUILD_WEB (build-web)');
  }
  return resolve(value);
};

export const nativeBin = given('ORGANCLOCK_NATIVE_BIN');
export const buildWeb = given('ORGANCLOCK_BUILD_WEB');
export const site = join(buildWeb, 'site');

export const work = mkdtempSync(join(tmpdir(), 'organclock-web-'));
after(() => rmSync(work, { recursive: true, force: true }));
