// The 8x16 bitmap font of the text screen.
#pragma once

// One glyph for every code page 866 byte: sixteen rows, row 0 at the top, one
// byte a row with bit 7 (0x80) the leftmost pixel. Bytes 0x00 and 0x20 are blank.
extern const unsigned char textGlyphs[256][16];
