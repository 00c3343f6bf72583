// The scripts of the runs, as the native window tests type them: each run's
// program and standard input, and how the page is given it. The programs in
// node run them all; the pages run those typed on a keyboard
// (page-runs.test.mjs) and those given by the other ways of input
// (input.test.mjs).
export const right = '\x1b[C';
export const birthEntry = '1950\n1\n1\n0\n2000\n';
// birth-tables on its year chart, the highlight moved once.
export const yearChartRun = { program: 'birth-tables', input: birthEntry + 'x' + right };

// Typed as keys on a keyboard.
export const keyboardRuns = [
  {
    name: 'birth-tables, the typical run',
    program: 'birth-tables',
    input: birthEntry + 'x' + right + '\r\x1bz' + '1\n1\nName\nFamily\nn\n\n' + '1\n1\n' + 'x' + right + '\r\x1b' +
      'seen\n' + 'n\n\n',
    picture: 5, // F12 at the wait after this many Enters: the year chart
    again: 'Enter', // "Start again" from the keyboard, with this key
    pictureAtEnd: true, // F12 after the end
  },
  {
    name: 'birth-tables, both tables printed, names edited',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\n' + 'Иван\b\x7fня\n' + 'Family\n' + 'P\n\n' + '1\n1\nx\x1b\n' + 'P\n\n',
    prints: ['19-days', '24-hours'],
  },
  {
    name: 'birth-tables, letters at a number prompt',
    program: 'birth-tables',
    input: 'abc\n',
    closeKey: 'x',
    again: ' ',
  },
  {
    name: 'organ-pictures, the typical run',
    program: 'organ-pictures',
    input: '1899\n1990\nx\n\x1b\n',
    picture: 2,
  },
  {
    // The nineteen-day table of a family whose name reads like the 24-hour
    // table's heading: its download is still named for the nineteen days.
    name: 'birth-tables, a family name that reads like the 24-hour table\'s heading',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\nName\nactivity for 24 hours\nP\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    prints: ['19-days'],
  },
];

// Given on a touch screen, by an input method, inserted, pasted, or typed
// while the program loads.
export const inputRuns = [
  {
    // Characters typed into the page's text field, the other keys its
    // buttons: those shown where the program waits (Enter for any key, Up
    // and Down in the legend).
    name: 'organ-pictures on a touch screen',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + '\n' + '\x1b[A\x1b[B\x1b[B\n\x1b\n',
    touch: true,
  },
  {
    // Each word composed by an input method on the screen, deletion as an
    // on-screen keyboard sends it; Enter, Esc and the arrows as keys.
    name: 'birth-tables, answers from an input method on the screen',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\n' + 'Иван\b\x7fня\n' + 'Family\n' + 'n\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    via: 'compose',
  },
  {
    // Text inserted into the touch screen's field (an on-screen keyboard,
    // dictation), deletion as the keyboard sends it.
    name: 'organ-pictures on a touch screen, text inserted into its field',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + '\n' + '\x1b[B\n\x1b\n',
    touch: true,
    via: 'insert',
  },
  {
    name: 'organ-pictures, text inserted on the screen',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + right + '\x1b[B\n\x1b\n',
    via: 'insert',
  },
  {
    name: 'organ-pictures on a touch screen, an input method composing in its field',
    program: 'organ-pictures',
    input: '18\b\b1990\n' + '\n' + '\x1b[B\n\x1b\n',
    touch: true,
    via: 'compose',
  },
  {
    // Each answer pasted with its line end.
    name: 'birth-tables, answers pasted',
    program: 'birth-tables',
    input: birthEntry + 'x\x1bz' + '1\n1\nName\nFamily\nn\n\n' + '1\n1\nx\x1b\n' + 'n\n\n',
    via: 'paste',
  },
  {
    // The first answer typed while the .wasm is held back: kept, and given
    // to the program once it waits.
    name: 'organ-pictures, the year typed while it loads',
    program: 'organ-pictures',
    input: '1990\nx\n\x1b\n',
    heldBack: 5,
  },
];

export const runs = [...keyboardRuns, ...inputRuns];

// The script as keys: [kind, value], kind "key" (a named key) or "char".
export function keysOf(input) {
  const keys = [];
  const chars = [...input];
  for (let i = 0; i < chars.length; ++i) {
    const c = chars[i];
    if (c === '\x1b') {
      const arrow = { A: 'ArrowUp', B: 'ArrowDown', C: 'ArrowRight', D: 'ArrowLeft' }[chars[i + 2]];
      if ((chars[i + 1] === '[' || chars[i + 1] === 'O') && arrow) {
        keys.push(['key', arrow]);
        i += 2;
      } else {
        keys.push(['key', 'Escape']);
      }
    } else if (c === '\r' || c === '\n') {
      keys.push(['key', 'Enter']);
      if (c === '\r' && chars[i + 1] === '\n') {
        i += 1;
      }
    } else if (c === '\b' || c === '\x7f') {
      keys.push(['key', 'Backspace']);
    } else {
      keys.push(['char', c]);
    }
  }
  return keys;
}
