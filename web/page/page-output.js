// The page's output besides its screen (web/page/page.js uses it): the
// screen's text for screen readers, downloads, and the print dialog of a
// printed table.

// ---- the screen's text, for screen readers: a row an element, so that a
// polite live region reads out the rows that are new or changed. A screen
// that scrolled keeps its rows' elements: the rows that went off the top
// are taken away, not read again.
export function showRows(region, text) {
  const lines = text.split('\n');
  while (lines.length > 0 && lines[lines.length - 1] === '') {
    lines.pop();
  }
  const rows = region.children;
  let shift = 0;
  let best = -1;
  for (let k = 0; k < rows.length; ++k) {
    let same = 0;
    for (let i = 0; k + i < rows.length && i < lines.length; ++i) {
      if (lines[i] !== '' && rows[k + i].textContent === lines[i]) {
        same += 1;
      }
    }
    if (same > best) {
      best = same;
      shift = k;
    }
  }
  for (let k = 0; k < shift; ++k) {
    region.firstElementChild.remove();
  }
  lines.forEach(function (line, i) {
    let row = rows[i];
    if (!row) {
      row = document.createElement('div');
      region.appendChild(row);
    }
    if (row.textContent !== line) {
      row.textContent = line;
    }
  });
  while (rows.length > lines.length) {
    region.lastElementChild.remove();
  }
}

export function stamp() {
  const d = new Date();
  const two = function (n) { return String(n).padStart(2, '0'); };
  return '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
}

// A file of the pieces (byte arrays) `parts`.
export function download(name, parts, type) {
  const url = URL.createObjectURL(new Blob(parts, { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
}

// The browser's print dialog with the table as printed: the print job's
// lines in a monospace font, alone on the paper.
export function printTable(pieces) {
  const printSheet = document.getElementById('print-sheet');
  printSheet.textContent = new TextDecoder().decode(concat(pieces)).replace(/\r\n/g, '\n');
  document.body.classList.add('printing');
  try {
    window.print();
  } finally {
    document.body.classList.remove('printing');
  }
}

function concat(pieces) {
  const all = new Uint8Array(pieces.reduce(function (n, p) { return n + p.length; }, 0));
  let at = 0;
  for (const p of pieces) {
    all.set(p, at);
    at += p.length;
  }
  return all;
}
