// A second build of the site, made from the first one: what a new build put
// on the server looks like to a page of the first that is still open.
// organ-pictures' .wasm imports one of its functions under another name, and
// its script gives that import under the new name, so that neither build's
// script can make an instance of the other's .wasm (as with a rebuild whose
// imports changed); its script marks the page it runs in
// (globalThis.organclockSecondBuild); the service worker names a cache of its
// own. The other files are the first build's.
import { createHash } from 'node:crypto';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

function readLeb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return [value, at];
  }
}

function leb(value) {
  const out = [];
  do {
    let byte = value & 0x7f;
    value = Math.floor(value / 128);
    if (value > 0) byte |= 0x80;
    out.push(byte);
  } while (value > 0);
  return Buffer.from(out);
}

// The module `wasm` with its last function import's name `to`; its old name.
function renameImport(wasm, to) {
  let at = 8; // magic and version
  while (at < wasm.length) {
    const id = wasm[at];
    const [size, start] = readLeb(wasm, at + 1);
    const end = start + size;
    if (id === 2) {
      let [count, p] = readLeb(wasm, start);
      let last = null;
      const limits = () => {
        const flags = wasm[p++];
        [, p] = readLeb(wasm, p);
        if (flags & 1) [, p] = readLeb(wasm, p);
      };
      for (; count > 0; --count) {
        let length;
        [length, p] = readLeb(wasm, p);
        p += length; // the module's name
        const nameAt = p;
        [length, p] = readLeb(wasm, p);
        const name = wasm.subarray(p, p + length).toString('utf8');
        p += length;
        const nameEnd = p;
        const kind = wasm[p++];
        if (kind === 0) {
          [, p] = readLeb(wasm, p);
          last = { name, from: nameAt, to: nameEnd };
        } else if (kind === 1) {
          p += 1;
          limits();
        } else if (kind === 2) {
          limits();
        } else if (kind === 3) {
          p += 2;
        } else {
          throw new Error(`import of kind ${kind}`);
        }
      }
      if (last === null) throw new Error('no function import');
      const newName = Buffer.from(to, 'utf8');
      const payload = Buffer.concat([wasm.subarray(start, last.from), leb(newName.length), newName, wasm.subarray(last.to, end)]);
      const section = Buffer.concat([Buffer.from([2]), leb(payload.length), payload]);
      return { wasm: Buffer.concat([wasm.subarray(0, at), section, wasm.subarray(end)]), from: last.name };
    }
    at = end;
  }
  throw new Error('no import section');
}

// The second build in `folder`, from the site `site`: the names of the files
// that differ, the cache its worker keeps and the import renamed.
export function secondBuild(site, folder) {
  cpSync(site, folder, { recursive: true });
  const to = 'organclockSecondBuildImport';
  const { wasm, from } = renameImport(readFileSync(join(site, 'organ-pictures.wasm')), to);
  let script = readFileSync(join(site, 'organ-pictures.js'), 'utf8');
  const imports = /(asmLibraryArg|wasmImports)\s*=\s*\{/.exec(script);
  if (!imports) throw new Error('organ-pictures.js: no imports object');
  const key = script.indexOf(`"${from}":`, imports.index);
  const close = script.indexOf('}', imports.index);
  if (key < 0 || key > close) throw new Error(`organ-pictures.js: no import "${from}"`);
  script = `${script.slice(0, key)}"${to}":${script.slice(key + from.length + 3)}\nglobalThis.organclockSecondBuild = true;\n`;
  writeFileSync(join(folder, 'organ-pictures.wasm'), wasm);
  writeFileSync(join(folder, 'organ-pictures.js'), script);
  const cacheName = 'organclock-' + createHash('sha256').update(wasm).update(script).digest('hex').slice(0, 16);
  const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
  if (!/organclock-[0-9a-f]{16}/.test(worker)) throw new Error('service-worker.js: no cache name');
  writeFileSync(join(folder, 'service-worker.js'), worker.replace(/organclock-[0-9a-f]{16}/, cacheName));
  return { files: ['organ-pictures.wasm', 'organ-pictures.js', 'service-worker.js'], cacheName, renamed: { from, to } };
}
