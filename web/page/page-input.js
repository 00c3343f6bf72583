// The page's input (web/page/page.js takes it to the program): keys by name
// or as characters, text that comes as input (input methods, on-screen
// keyboards, dictation, paste), the touch bar, and the clicks that give the
// screen the focus.
//
// showWorkingKeys() shows the touch bar's buttons of the keys that work.
//
// `program` is what page.js offers for it: give(key) a key ({name} or
// {text}; false when the program does not take it), giveText(text),
// savePicture(), running() and waiting() ("line", "key" or "").
// The touch bar's buttons of the keys that work where the program waits:
// Enter at a line (typed into the field beside them), else those the
// program names with its key hint (`keys`, present/key_hint.h's hint_keys:
// 1 Left and Right, 2 Up and Down, 4 Enter, 8 Esc, 16 any key, which Enter
// stands for), or all of them where it names none. True when the bar changed.
export function showWorkingKeys(waiting, keys) {
  const works = waiting === 'line' ? { enter: true } : keys === 0 ? null : {
    left: keys & 1, right: keys & 1, up: keys & 2, down: keys & 2, enter: keys & (4 | 16), esc: keys & 8,
  };
  let changed = false;
  for (const button of document.querySelectorAll('#touch [data-key]')) {
    const hidden = works !== null && !works[button.dataset.key];
    if (button.hidden !== hidden) {
      button.hidden = hidden;
      changed = true;
    }
  }
  return changed;
}

export function listenForInput(program) {
  const frame = document.getElementById('frame');
  const keysField = document.getElementById('keys');
  const saveButton = document.getElementById('save');
  const touchBar = document.getElementById('touch');
  const typing = document.getElementById('typing');

  // Keys go to the program from the screen, the touch bar's text field or
  // the page itself, while it runs; elsewhere (a button, a link, the
  // switch) and after the end, keys do what they do on any page.
  function takesKeys(target) {
    return program.running() && (target === keysField || target === typing || target === document.body ||
      target === document.documentElement || target === null);
  }

  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'OS', 'Unidentified', 'Process', 'Dead', 'Compose']);

  document.addEventListener('keydown', function (event) {
    if (event.key === 'F12') {
      event.preventDefault();
      if (!event.repeat) {
        program.savePicture();
      }
      return;
    }
    if (!takesKeys(event.target) || event.isComposing || event.metaKey || modifierKeys.has(event.key)) {
      return;
    }
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ([...event.key].length === 1) {
      if ((!event.ctrlKey && !event.altKey) || altGraph) {
        event.preventDefault();
        program.give({ text: event.key });
      }
      return;
    }
    // Tab moves between the screen and the page's controls, unless the
    // program waits for a key, where Tab is one as on the PC (a line has no
    // use for it).
    if (event.key === 'Tab' && program.waiting() !== 'key') {
      return;
    }
    const name = (event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') +
      (event.shiftKey ? 'Shift+' : '') + event.key;
    if (program.give({ name })) {
      event.preventDefault();
    }
  });

  // Text that comes as input rather than as keys (input methods, on-screen
  // keyboards, dictation, paste, drop) goes to the program character by
  // character, deletion as Backspace; the fields stay empty but while an
  // input method composes, which ends with its text. An insertion that
  // cannot be cancelled goes by what it leaves in the field (its input
  // event), once; a composition left unfinished when the focus moves is
  // dropped with what it had in the field.
  function takeInput(field) {
    field.addEventListener('beforeinput', function (event) {
      if (!takesKeys(field) || event.isComposing || event.inputType === 'insertCompositionText') {
        return;
      }
      const type = event.inputType || '';
      const lineEnd = type === 'insertLineBreak' || type === 'insertParagraph';
      if (!event.cancelable && type.startsWith('insert') && !lineEnd) {
        return;
      }
      if (lineEnd) {
        event.preventDefault();
        program.give({ name: 'Enter' });
      } else if (type.startsWith('insert')) {
        event.preventDefault();
        const text = event.data !== null && event.data !== undefined ? event.data
          : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
        program.giveText(text);
      } else if (type === 'deleteContentBackward') {
        event.preventDefault();
        program.give({ name: 'Backspace' });
      } else {
        event.preventDefault(); // other deletions, undo, formats: the field stays empty
      }
    });
    field.addEventListener('paste', function (event) {
      if (takesKeys(field) && event.clipboardData) {
        event.preventDefault();
        program.giveText(event.clipboardData.getData('text/plain'));
      }
    });
    const composing = function () {
      field.classList.add('composing');
    };
    field.addEventListener('compositionstart', composing);
    field.addEventListener('compositionupdate', composing);
    field.addEventListener('blur', function () {
      field.classList.remove('composing');
      field.value = '';
    });
    field.addEventListener('compositionend', function (event) {
      field.classList.remove('composing');
      field.value = '';
      if (takesKeys(field)) {
        program.giveText(event.data || '');
      }
    });
    // A browser that did not let its input be cancelled: what is in the field.
    field.addEventListener('input', function (event) {
      if (!event.isComposing && !field.classList.contains('composing') && field.value !== '') {
        const text = field.value;
        field.value = '';
        if (takesKeys(field)) {
          program.giveText(text);
        }
      }
    });
  }
  takeInput(keysField);
  takeInput(typing);

  // Touch bar buttons and key names
  const buttonKeys = { left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', enter: 'Enter', esc: 'Escape' };
  touchBar.addEventListener('pointerdown', function (event) {
    const name = event.target.dataset && event.target.dataset.key;
    if (name) {
      event.preventDefault(); // the focus stays where it is
      program.give({ name: buttonKeys[name] });
    }
  });

  // A click or tap on the screen gives it the focus (and a touch screen its
  // keyboard).
  frame.addEventListener('pointerdown', function (event) {
    if (event.target !== keysField) {
      event.preventDefault();
    }
  });
  frame.addEventListener('click', function () {
    keysField.focus({ preventScroll: true });
  });

  // Saving the picture, or printing a table (once the print dialog has
  // closed: its button's own handler has run), gives the focus back to the
  // screen while the program runs, so that the next key answers it.
  function backToScreen(event) {
    if (event.target.closest('button') && program.running()) {
      keysField.focus({ preventScroll: true });
    }
  }
  saveButton.addEventListener('click', function () {
    program.savePicture();
  });
  saveButton.addEventListener('click', backToScreen);
  document.getElementById('prints').addEventListener('click', backToScreen);

  // A touch screen without a fine pointer (no mouse, likely no keyboard).
  if (navigator.maxTouchPoints > 0 && window.matchMedia && !window.matchMedia('(any-pointer: fine)').matches) {
    touchBar.hidden = false;
  }
}
