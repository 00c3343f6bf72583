// A 640x480 picture in palette numbers and the drawing operations on it. Pure:
// nothing here shows a picture. Every change widens the surface's changed
// rectangle, which the window uses to show only what changed.
#pragma once

#include "screen/screen.h"

#include <array>
#include <cstdint>
#include <string_view>

// Pixels from (left, top) to (right, bottom), both included; empty when
// right < left.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    // The same pixels: any two empty rectangles are the same.
    bool operator==(const ScreenRect& other) const {
        return (empty() && other.empty()) || (left == other.left && top == other.top &&
                                              right == other.right && bottom == other.bottom);
    }
    // Widened to hold `other` too.
    void add(const ScreenRect& other);
};

inline constexpr ScreenRect wholeScreen{0, 0, screenWidth - 1, screenHeight - 1};

struct Surface {
    std::array<uint8_t, screenWidth * screenHeight> pixels{};
    ScreenRect changed; // since the window last took it
    // Marks the rectangle changed, clipped to the screen.
    void touch(int left, int top, int right, int bottom);
    // The changed rectangle, which is empty afterwards.
    ScreenRect takeChanged();
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * screenWidth + x)]; }
};

void clearSurface(Surface& surface, uint8_t colour = 0);
void putPixel(Surface& surface, int x, int y, uint8_t colour);
// One-pixel line, both end points included; only its part on the screen is drawn.
void drawLine(Surface& surface, int x1, int y1, int x2, int y2, uint8_t colour);
// The rectangle filled, corners included.
void fillBar(Surface& surface, int x1, int y1, int x2, int y2, uint8_t colour);
// Code page 866 bytes in the 8x8 font, top-left corner of the first cell at
// (x, y), 8 pixels per character; only the glyph pixels are drawn.
void drawText8x8(Surface& surface, int x, int y, std::string_view bytes, uint8_t colour);
