// The native programs, the oracle: a run's exit code, snapshots and print
// jobs, and the text screen of the dialogue as the terminal shows it.
import { spawnSync } from 'node:child_process';
import { chmodSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng } from './png.mjs';
import { nativeBin, work } from './setup.mjs';

// An lp stand-in keeping each job as job-1, job-2, ... in `folder`, numbered
// in the order the program started them (by process id), whatever order
// their shells run in under load; `work` holds the jobs until they are whole.
// The program keeps each lp until its end, so every lp of the run has
// started when the first one numbers its job.
const fakeLp = (folder, work) => `#!/bin/sh
: > '${work}'/started-$$
cat > '${work}'/job-$$
n=1
for started in '${work}'/started-*; do
    [ "\${started##*-}" -lt $$ ] && n=$((n + 1))
done
mv '${work}'/job-$$ '${folder}'/job-$n
`;

// The native program's headless run of the script: exit code, snapshots,
// print jobs; `name` names its folder. `run.args`: options after --window.
export function nativeRun(run, name) {
  const dir = join(work, `native-${name}`);
  const shots = join(dir, 'shots');
  const jobs = join(dir, 'jobs');
  const bin = join(dir, 'bin');
  const lpWork = join(dir, 'lp-work');
  for (const d of [shots, jobs, bin, lpWork]) mkdirSync(d, { recursive: true });
  writeFileSync(join(bin, 'lp'), fakeLp(jobs, lpWork));
  chmodSync(join(bin, 'lp'), 0o755);
  const result = spawnSync(join(nativeBin, run.program), ['--window', ...(run.args || [])], {
    input: run.input,
    env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots, PATH: bin + ':' + process.env.PATH },
    timeout: 60000,
  });
  const files = readdirSync(shots).sort();
  return {
    exitCode: result.status,
    pictures: files.map((f) => decodePng(readFileSync(join(shots, f)))),
    jobs: readdirSync(jobs).sort().map((f) => readFileSync(join(jobs, f))),
  };
}

// The text screen's rows (blanks at their ends left out, and the empty rows
// at the bottom) after `text` is written from the top left: 80 columns, a
// character in the last column moving on at once, scrolled past 30 rows.
function textScreenRows(text) {
  const rows = [[]];
  let column = 0;
  const lineEnd = () => {
    rows.push([]);
    column = 0;
    if (rows.length > 30) rows.shift();
  };
  for (const ch of text) {
    if (ch === '\n') {
      lineEnd();
    } else {
      rows[rows.length - 1][column++] = ch;
      if (column === 80) lineEnd();
    }
  }
  const lines = rows.map((r) => Array.from(r, (c) => c ?? ' ').join('').trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// What the text screen shows after `steps` (answers {line} echoed with their
// line end, chart keys {keys} not), from the native program's dialogue in a
// terminal, where the typed answers are not part of its output.
export function nativeScreenRows(program, steps) {
  const shots = join(work, `screen-text-${program}`);
  mkdirSync(shots, { recursive: true });
  let input = '';
  let before = '';
  let text = '';
  for (let i = 0; i <= steps.length; ++i) {
    const out = spawnSync(join(nativeBin, program), [], {
      input, env: { ...process.env, ORGANCLOCK_SNAPSHOTS: shots }, timeout: 60000,
    }).stdout.toString('utf8');
    if (!out.startsWith(before)) throw new Error(`${program}: the dialogue after ${i} steps does not go on from before`);
    text += out.slice(before.length);
    before = out;
    if (i < steps.length) {
      const step = steps[i];
      input += step.line !== undefined ? step.line + '\n' : step.keys;
      if (step.line !== undefined) text += step.line + '\n';
    }
  }
  return textScreenRows(text);
}
