// The program's settings on its page (web/page/page.js uses them): two of
// the desktop's options as switches, kept by the browser as "Whole pixels"
// is (on only where it reads "1"), and handed to the program as its
// arguments when it starts or starts again. The page's address can turn
// either on for a visit, whatever the parameter's value and without changing
// what is kept: PROGRAM.html?any-year&ask-again. Other names are ignored.
const options = [
  { name: 'any-year', key: 'organclock.anyYear', argument: '--any-year' },
  { name: 'ask-again', key: 'organclock.askAgain', argument: '--ask-again' },
];

// A switch as the browser keeps it: on only where it reads "1". A storage
// refused to the page, or full, leaves it unremembered.
export function kept(key) {
  try {
    return localStorage.getItem(key) === '1';
  } catch {
    return false; // no storage: every switch off
  }
}

export function keep(key, on) {
  try {
    localStorage.setItem(key, on ? '1' : '0');
  } catch {
    // no storage: the switch holds for this visit
  }
}

export function programSettings() {
  const asked = new URLSearchParams(location.search);
  const switches = options.map(function (option) {
    const box = document.getElementById(option.name);
    box.checked = asked.has(option.name) || kept(option.key);
    box.addEventListener('change', function () { keep(option.key, box.checked); });
    return { box, option };
  });
  return {
    // The program's options after --window, as the switches are now.
    arguments() {
      return switches.filter((s) => s.box.checked).map((s) => s.option.argument);
    },
  };
}
