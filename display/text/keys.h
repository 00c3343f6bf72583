// The keys of the keyboard as the programs read them: a character code, or 0
// followed by the scan code for a key without a character (the arrows).
#pragma once

namespace keys {

inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int esc = 27;

// Scan codes, the second code of a key without a character.
inline constexpr int ctrlAt = 3; // Ctrl-@, the NUL byte
inline constexpr int shiftTab = 15;
inline constexpr int f1 = 59; // F1..F10 are 59..68
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int pageUp = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int pageDown = 81;
inline constexpr int insert = 82;
inline constexpr int del = 83;
inline constexpr int ctrlLeft = 115;
inline constexpr int ctrlRight = 116;
inline constexpr int f11 = 133;
inline constexpr int ctrlUp = 141;
inline constexpr int ctrlDown = 145;
inline constexpr int altUp = 152;
inline constexpr int altLeft = 155;
inline constexpr int altRight = 157;
inline constexpr int altDown = 160;

} // namespace keys

// One key press.
struct Key {
    int code = 0;           // character code (code page 866), or 0 for a key without one
    int scan = 0;           // scan code of a key without a character
    char32_t character = 0; // the typed character, for a key that types one; else 0
};

// A key that types `character` (its code is the code page 866 byte, '?' where
// the code page has none).
Key characterKey(char32_t character);
// A key without a character.
inline constexpr Key scanKey(int scan) {
    return {0, scan, 0};
}
