// Writes a page (OUT) from its template (IN) with each program's "What is
// shown" in place of the marker `<!-- shown: PROGRAM hN -->`: a section,
// closed at first, of the help's sections that say what the program shows
// (the organs by their codes, the legend's marks and the pictures, the
// panel's words, the questions), taken from `PROGRAM --help` of the
// programs for node in NODE_DIR, so that the page says what the help and the
// man pages say. hN is the level of its headings. The options are named as
// the page's switches are.
//
//   node make-shown.mjs NODE_DIR IN OUT
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [nodeDir, input, output] = process.argv.slice(2);

// The page's names of the options.
const switches = { '--any-year': '\u201cAny year\u201d', '--ask-again': '\u201cAsk again after a typo\u201d' };

// The help of `program`; none where this build has no such program.
function help(program) {
  if (!existsSync(join(nodeDir, `${program}.js`))) {
    return null;
  }
  // Emscripten's programs load their .wasm with node's fetch where there is
  // one, which takes no file's path.
  const flags = typeof fetch === 'function' ? ['--no-experimental-fetch'] : [];
  const run = spawnSync(process.execPath, [...flags, join(nodeDir, `${program}.js`), '--help'], { encoding: 'utf8' });
  if (run.status !== 0) {
    throw new Error(`${program} --help: exit code ${run.status}: ${run.stderr}`);
  }
  return run.stdout;
}

// The help's sections between its keys in the window and its environment:
// [{heading, terms: [[term, text]], after}], each term's text one line.
export function shownSections(text) {
  const lines = text.split('\n');
  const from = lines.indexOf('Keys in the window:');
  const to = lines.indexOf('Environment:');
  if (from < 0 || to < from) {
    throw new Error('the help has no keys in the window and environment');
  }
  const sections = [];
  let column = 0;
  let i = from;
  while (i < to && lines[i] !== '') ++i; // the window's keys
  for (; i < to; ++i) {
    const line = lines[i];
    const section = sections[sections.length - 1];
    if (line === '') {
      continue;
    }
    if (!line.startsWith(' ') && line.endsWith(':') && lines[i + 1].startsWith('  ')) {
      sections.push({ heading: line.slice(0, -1), terms: [], after: '' });
      column = 0;
    } else if (!line.startsWith(' ')) {
      section.after += (section.after ? ' ' : '') + line;
    } else if (column > 0 && line.slice(0, column).trim() === '') {
      const term = section.terms[section.terms.length - 1];
      term[1] += ' ' + line.trim();
    } else {
      const match = /^ {2}(\S.*?) {2,}(\S.*)$/.exec(line);
      if (!match) {
        throw new Error(`a term without its text: ${line}`);
      }
      column = line.length - match[2].length;
      section.terms.push([match[1], match[2]]);
    }
  }
  if (sections.length === 0) {
    throw new Error('the help says nothing of what is shown');
  }
  return sections;
}

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const switchNames = new RegExp(Object.keys(switches).join('|'), 'g');
const words = (s) => escape(s.replace(switchNames, (option) => switches[option]));

function shownHtml(program, level) {
  const text = help(program);
  if (text === null) {
    return '';
  }
  const html = ['<details class="shown">', '<summary>What is shown</summary>', '<div class="shown-text">'];
  for (const section of shownSections(text)) {
    html.push(`<${level}>${words(section.heading)}</${level}>`, '<dl>');
    for (const [term, text] of section.terms) {
      html.push(`<dt>${escape(term)}</dt><dd>${words(text)}</dd>`);
    }
    html.push('</dl>');
    if (section.after) {
      html.push(`<p>${words(section.after)}</p>`);
    }
  }
  html.push('</div>', '</details>');
  return html.join('\n');
}

if (input && output) {
  const page = readFileSync(input, 'utf8').replace(/<!-- shown: ([a-z-]+) (h[2-6]) -->/g,
    (marker, program, level) => shownHtml(program, level));
  writeFileSync(output, page);
}
