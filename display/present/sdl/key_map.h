// The window's keys without a character of their own, by the names of the
// common key table (text/key_names.h); their characters come as SDL's text
// input instead. Pure: a table, tested as one.
#pragma once

#include "text/keys.h"

#include <SDL_keyboard.h>

// The key of a window key without a character; false for keys that give none
// here (their character comes as text, or they give nothing at all).
// `nextIsText` tells whether SDL's next event is text (a keypad key then
// types a digit, NumLock being on); asked only for the keypad.
bool keyOfWindowKey(const SDL_Keysym& keysym, bool (*nextIsText)(), Key& key);
