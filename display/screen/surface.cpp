/*
 * Draws points, lines, bars and text into a row-by-row array of palette numbers and keeps one
 * rectangle around what changed. Each drawing function clips to the screen, compares pixels with
 * the new colour and calls touch when something differed; clearSurface marks the whole screen
 * without comparing. The rectangle grows through ScreenRect::add until takeChanged hands it over
 * and empties it. Lines find their visible steps before drawing, so far-off end points cost no
 * long walk.
 */
#include "screen/surface.h"

#include "screen/font8x8.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Wide enough for the products of line deltas of any two int coordinates.
__extension__ typedef __int128 Wide;

// Sets a pixel on the screen; true when its colour changed. Drawing marks only
// what changes, so that drawing a picture again over itself shows nothing new.
bool plot(Surface& surface, int64_t x, int64_t y, uint8_t colour) {
    // Coordinates arrive as 64-bit values, so a text cell that starts near INT_MAX is compared
    // here without having overflowed.
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) {
        return false;
    }
    uint8_t& pixel =
        surface.pixels[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)];
    if (pixel == colour) {
        return false;
    }
    pixel = colour;
    return true;
}

} // namespace

void ScreenRect::add(const ScreenRect& other) {
    // Empty rectangles are kept out of the min and max below, as their default corners would count
    // as real ones: joining the default with (5,5)-(6,6) would give left 0 instead of 5.
    if (other.empty()) {
        return;
    }
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void Surface::touch(int left, int top, int right, int bottom) {
    // Rectangles wholly off the screen or reversed are dropped before clipping, so callers may
    // pass an empty rectangle when nothing changed.
    if (right < 0 || bottom < 0 || left >= screenWidth || top >= screenHeight || right < left ||
        bottom < top) {
        return;
    }
    changed.add({std::max(left, 0), std::max(top, 0), std::min(right, screenWidth - 1),
                 std::min(bottom, screenHeight - 1)});
}

ScreenRect Surface::takeChanged() {
    ScreenRect rect = changed;
    changed = {};
    return rect;
}

void clearSurface(Surface& surface, uint8_t colour) {
    surface.pixels.fill(colour);
    surface.changed = wholeScreen;
}

void putPixel(Surface& surface, int x, int y, uint8_t colour) {
    if (plot(surface, x, y, colour)) {
        surface.touch(x, y, x, y);
    }
}

// Bresenham's line, both end points included, only its part on the screen.
//
// Step i of n along the major axis moves the minor axis by
// floor((2*i*m + n) / (2*n)): the pixel nearest the true line, ties toward the
// end point. The steps whose pixels are on the screen form one range, found
// directly for the major axis and by bisection for the minor one.
namespace {

// A horizontal line: the pixels of one row.
void drawRow(Surface& surface, int y, int x1, int x2, uint8_t colour) {
    if (y < 0 || y >= screenHeight) {
        return;
    }
    // Ends are sorted, then clipped: x from 5 to -5 becomes 0 to 5. A row wholly beside the screen
    // ends with left > right.
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screenWidth - 1);
    if (left > right) {
        return;
    }
    uint8_t* row = surface.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
    uint8_t* first = std::find_if(row + left, row + right + 1,
                                  [colour](uint8_t pixel) { return pixel != colour; });
    if (first == row + right + 1) {
        return; // drawn over itself: nothing changed
    }
    uint8_t* last = row + right;
    // Needs no bound of its own: it stops at first at the latest, because that pixel is known to
    // differ.
    while (*last == colour) {
        --last;
    }
    std::fill(first, last + 1, colour);
    surface.touch(static_cast<int>(first - row), y, static_cast<int>(last - row), y);
}

// A vertical line: one pixel of each row.
void drawColumn(Surface& surface, int x, int y1, int y2, uint8_t colour) {
    if (x < 0 || x >= screenWidth) {
        return;
    }
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screenHeight - 1);
    int changedTop = -1;
    int changedBottom = -1;
    uint8_t* pixel = surface.pixels.data() + static_cast<std::size_t>(top) * screenWidth +
                     static_cast<std::size_t>(x);
    for (int y = top; y <= bottom; ++y, pixel += screenWidth) {
        if (*pixel != colour) {
            *pixel = colour;
            // Keeps the first changed row; -1 means none yet, which works because y starts at 0 or
            // more.
            changedTop = changedTop < 0 ? y : changedTop;
            changedBottom = y;
        }
    }
    if (changedTop >= 0) {
        surface.touch(x, changedTop, x, changedBottom);
    }
}

} // namespace

void drawLine(Surface& surface, int x1, int y1, int x2, int y2, uint8_t colour) {
    // The straight lines of frames, grids and bars, directly.
    if (y1 == y2) {
        // Equal rows and equal columns, a single point included, are finished here, so below both
        // deltas are nonzero and n is at least 1.
        drawRow(surface, y1, x1, x2, colour);
        return;
    }
    if (x1 == x2) {
        drawColumn(surface, x1, y1, y2, colour);
        return;
    }
    // Widened before subtracting: from INT_MIN to INT_MAX the difference does not fit in an int.
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t majorStart = xMajor ? x1 : y1;
    const int64_t minorStart = xMajor ? y1 : x1;
    const int64_t majorDelta = xMajor ? dx : dy;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t majorLast = (xMajor ? screenWidth : screenHeight) - 1;
    const int64_t minorLast = (xMajor ? screenHeight : screenWidth) - 1;
    const int64_t n = std::abs(majorDelta);
    const int64_t m = std::abs(minorDelta);
    const int majorStep = majorDelta < 0 ? -1 : 1;
    const int minorStep = minorDelta < 0 ? -1 : 1;

    int64_t first = 0;
    int64_t last = n;
    // Limits the steps to those whose major coordinate is on the screen. For (630,470) to
    // (651,478), n is 21 and last becomes 639 - 630 = 9.
    if (majorStep > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorLast - majorStart);
    } else {
        first = std::max(first, majorStart - majorLast);
        last = std::min(last, majorStart);
    }
    if (first > last) {
        return;
    }
    auto offset = [&](int64_t i) -> int64_t {
        // The product can reach about 2^65, hence Wide. With n = 7 and m = 3, step 1 gives 13 / 14
        // = 0 and step 2 gives 19 / 14 = 1.
        return n == 0 ? 0 : static_cast<int64_t>((Wide{2} * i * m + n) / (Wide{2} * n));
    };
    // Offsets that keep the minor coordinate on the screen.
    const int64_t lowOffset = minorStep > 0 ? -minorStart : minorStart - minorLast;
    const int64_t highOffset = minorStep > 0 ? minorLast - minorStart : minorStart;
    // The offset never falls as i grows, so bisection finds the first visible step. For (100,-3)
    // to (121,5), lowOffset is 3; step 6 gives 117 / 42 = 2 and step 7 gives 133 / 42 = 3, so
    // drawing starts at x = 107.
    if (offset(first) < lowOffset) {
        int64_t lo = first; // offset(lo) < lowOffset
        // One past the range stands for "no such step": if no offset is high enough, first becomes
        // last + 1 and nothing is drawn.
        int64_t hi = last + 1;
        while (hi - lo > 1) {
            int64_t mid = lo + (hi - lo) / 2;
            (offset(mid) < lowOffset ? lo : hi) = mid;
        }
        first = hi;
    }
    // The mirror search for the last visible step, with first - 1 as its "none". For (400,476) to
    // (421,484), highOffset is 3; step 9 gives 165 / 42 = 3 and step 10 gives 181 / 42 = 4, so
    // last is 9.
    if (first <= last && offset(last) > highOffset) {
        int64_t lo = first - 1;
        int64_t hi = last; // offset(hi) > highOffset
        while (hi - lo > 1) {
            int64_t mid = lo + (hi - lo) / 2;
            (offset(mid) > highOffset ? hi : lo) = mid;
        }
        last = lo;
    }
    if (first > last) {
        return;
    }
    // From here on everything drawn is on the screen: step with a remainder.
    int64_t minorOffset = offset(first);
    // The part the division in offset left over, so stepping continues from first exactly as if
    // the line had been walked from its start point.
    int64_t remainder =
        n == 0 ? 0 : static_cast<int64_t>((Wide{2} * first * m + n) % (Wide{2} * n));
    int64_t major = majorStart + majorStep * first;
    const int64_t firstMajor = major;
    const int64_t firstMinor = minorStart + minorStep * minorOffset;
    int64_t minor = firstMinor;
    uint8_t* pixels = surface.pixels.data();
    bool anyChanged = false;
    for (int64_t i = first; i <= last; ++i) {
        minor = minorStart + minorStep * minorOffset;
        const int64_t x = xMajor ? major : minor;
        const int64_t y = xMajor ? minor : major;
        uint8_t& pixel =
            pixels[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)];
        anyChanged = anyChanged || pixel != colour;
        pixel = colour;
        major += majorStep;
        remainder += 2 * m;
        // One subtraction is enough because m is at most n. With n = 7 and m = 3 the remainder
        // goes 7, 13, then 19, which wraps to 5 and moves the minor axis at step 2.
        if (remainder >= 2 * n) {
            remainder -= 2 * n;
            ++minorOffset;
        }
    }
    if (!anyChanged) {
        return;
    }
    // The loop advanced major once past the last point, while minor still holds the last point
    // drawn.
    const int64_t lastMajor = major - majorStep;
    // Every point drawn was on the screen: so are its ends.
    const auto majorA = static_cast<int>(std::min(firstMajor, lastMajor));
    const auto majorB = static_cast<int>(std::max(firstMajor, lastMajor));
    const auto minorA = static_cast<int>(std::min(firstMinor, minor));
    const auto minorB = static_cast<int>(std::max(firstMinor, minor));
    // Marks the box around the whole visible line, even if a single pixel changed, with the axes
    // put back in x, y order.
    if (xMajor) {
        surface.touch(majorA, minorA, majorB, minorB);
    } else {
        surface.touch(minorA, majorA, minorB, majorB);
    }
}

void fillBar(Surface& surface, int x1, int y1, int x2, int y2, uint8_t colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screenHeight - 1);
    if (left > right || top > bottom) {
        return;
    }
    // Stays empty when each row already had the colour, and touch then ignores it.
    ScreenRect changed;
    for (int y = top; y <= bottom; ++y) {
        auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
        auto first = std::find_if(row + left, row + right + 1,
                                  [colour](uint8_t pixel) { return pixel != colour; });
        if (first == row + right + 1) {
            continue;
        }
        // Fills from the first differing pixel to the right edge; pixels already in the colour are
        // rewritten without effect.
        std::fill(first, row + right + 1, colour);
        changed.add({static_cast<int>(first - row), y, right, y});
    }
    surface.touch(changed.left, changed.top, changed.right, changed.bottom);
}

void drawText8x8(Surface& surface, int x, int y, std::string_view bytes, uint8_t colour) {
    // 64 bits wide, so adding 8 per character cannot overflow for an x near INT_MAX.
    int64_t cellX = x;
    bool anyChanged = false;
    for (char c : bytes) {
        if (cellX >= screenWidth) {
            break;
        }
        // Skips cells wholly to the left but still advances past them. A cell at -7 is drawn, as
        // its last column falls on x = 0.
        if (cellX + 8 > 0) {
            const unsigned char* glyph = fontGlyphs[static_cast<unsigned char>(c)];
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    if ((glyph[row] & (0x80 >> column)) != 0) {
                        anyChanged |= plot(surface, cellX + column, int64_t{y} + row, colour);
                    }
                }
            }
        }
        cellX += 8;
    }
    if (anyChanged) {
        // cellX is now just past the last cell handled: "A" at x = 636 leaves 644, clipped to a
        // right edge of 639. A changed pixel also means y is at most 479, so y + 7 cannot
        // overflow.
        const int64_t right = std::min<int64_t>(cellX, screenWidth) - 1;
        surface.touch(std::max(x, 0), std::max(y, 0), static_cast<int>(right),
                      std::min(y + 7, screenHeight - 1));
    }
}
