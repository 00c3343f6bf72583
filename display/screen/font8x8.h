// The 8x8 bitmap font of the graphics screen.
#pragma once

// One glyph for every code page 866 byte: eight rows, row 0 at the top, one
// byte a row with bit 7 (0x80) the leftmost pixel. Bytes 0x00 and 0x20 are blank.
extern const unsigned char fontGlyphs[256][8];
