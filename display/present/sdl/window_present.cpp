// Drawing into the window: the changed tiles of the shown surface, scaled,
// with the cursor over them.
#include "present/sdl/private/window.h"

#include "present/sdl/scaler.h"
#include "present/sdl/sdl_library.h"

#include <algorithm>
#include <array>

namespace {

// Turns the sixteen palette entries into raw pixel values of the given format, so that drawScaled
// can write them as they are. The format must be that of the surface drawn into: the window's own,
// or converted_'s.
void mapColours(const SDL_PixelFormat* format, uint32_t (&colours)[16]) {
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = sdl().MapRGB(format, screenPalette[i].red, screenPalette[i].green,
                                  screenPalette[i].blue);
    }
}

// Fills what lies around the picture with black.
void fillBorders(SDL_Surface* surface, int left, int top, int w, int h) {
    // The top and bottom strips span the full width, the side strips only the picture's height, so
    // none overlap. A surface 1001 wide with a picture 960 wide has left = 20, and the right strip
    // gets the odd pixel: 1001 - 20 - 960 = 21. A side without room gives zero or less and no
    // strip.
    const uint32_t black = sdl().MapRGB(surface->format, 0, 0, 0);
    SDL_Rect borders[4];
    int count = 0;
    if (top > 0) {
        borders[count++] = {0, 0, surface->w, top};
    }
    if (surface->h - top - h > 0) {
        borders[count++] = {0, top + h, surface->w, surface->h - top - h};
    }
    if (left > 0) {
        borders[count++] = {0, top, left, h};
    }
    if (surface->w - left - w > 0) {
        borders[count++] = {left + w, top, surface->w - left - w, h};
    }
    if (count > 0) {
        sdl().FillRects(surface, borders, count, black);
    }
}

// Cuts the rectangles to the window surface, dropping those outside it, and
// returns how many are left. SDL's X11 window surface passes them on to the
// display as they are: one reaching outside a window smaller than the screen
// (no window manager keeps the window's minimum size) asks the display for
// pixels outside the window's image, which it refuses.
int withinSurface(const SDL_Surface* surface, SDL_Rect* rects, int count) {
    // The kept rectangles move to the front of the same array. The edges are worked out before the
    // write, since rects[kept] may be the very element that rect refers to. With a surface 15
    // wide, x = -10 and w = 30 become x = 0 and w = 15.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& rect = rects[i];
        const int left = std::max(rect.x, 0);
        const int top = std::max(rect.y, 0);
        const int right = std::min(rect.x + rect.w, surface->w);
        const int bottom = std::min(rect.y + rect.h, surface->h);
        if (left < right && top < bottom) {
            rects[kept++] = {left, top, right - left, bottom - top};
        }
    }
    return kept;
}

} // namespace

namespace sdl_window_detail {

// Returns true only when parts were newly drawn; showing the old picture again after an expose
// returns false.
bool SdlWindow::present() {
    changedSinceNs_ = 0;
    if (shown_ == nullptr) {
        return false;
    }
    // Leaving here comes before the changes are taken and the flags cleared, so needsWhole_ and
    // needsUpdate_ stay set for a later call. An expose ends the wait early in handleEvents();
    // otherwise the time running out does.
    if (hiddenUntilNs_ != 0) {
        if (nowNs() < hiddenUntilNs_) {
            return false; // drawn once the display shows the window
        }
        hiddenUntilNs_ = 0;
    }
    const ScreenRect changed = shown_->takeChanged();
    // A cursor blinked off counts as an empty ScreenRect, so one comparison with cursorDrawn_
    // notices both a move and a blink.
    const ScreenRect cursor = blinkOn_ ? cursorSpot_ : ScreenRect{};
    bool whole = needsWhole_;
    const bool update = needsUpdate_;
    needsWhole_ = false;
    needsUpdate_ = false;
    if (!whole && changed.empty() && cursor == cursorDrawn_) {
        if (update) {
            sdl().UpdateWindowSurface(window_);
        }
        return false;
    }
    SDL_Surface* surface = sdl().GetWindowSurface(window_);
    if (surface == nullptr) {
        return false;
    }
    const int scale = wholeFactorScale(surface->w, surface->h);
    const int w = screenWidth * scale;
    const int h = screenHeight * scale;
    const int left = (surface->w - w) / 2;
    const int top = (surface->h - h) / 2;
    // Drawing straight into the window needs four-byte pixels, and a negative left or top would
    // put the origin outside them. Otherwise the picture goes through converted_, and the blit
    // converts and clips it.
    const bool direct = surface->format->BytesPerPixel == 4 && left >= 0 && top >= 0;
    if (!direct && (converted_ == nullptr || converted_->w != w || converted_->h != h)) {
        sdl().FreeSurface(converted_);
        converted_ = sdl().CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (converted_ == nullptr) {
            return false;
        }
        // The new surface holds nothing of the picture yet.
        whole = true;
    }
    std::array<ScreenRect, Damage::maxParts> parts;
    // The old place is drawn again to remove the cursor, the new one to show it.
    const std::array<ScreenRect, 2> cursorMoved = {cursor, cursorDrawn_};
    const int count =
        damage_.partsToDraw(*shown_, changed,
                            cursor != cursorDrawn_ ? std::span<const ScreenRect>(cursorMoved)
                                                   : std::span<const ScreenRect>(),
                            whole, parts);
    if (count == 0) {
        return false;
    }
    const std::span<const ScreenRect> drawn(parts.data(), static_cast<std::size_t>(count));
    whole = whole || (count == 1 && parts[0] == wholeScreen);
    if (whole) {
        fillBorders(surface, left, top, w, h);
    }

    uint32_t colours[16];
    std::array<SDL_Rect, Damage::maxParts> places;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ScreenRect& part = drawn[i];
        // Right and bottom are inclusive, hence the + 1: columns 8 to 15 at scale 2 start 16
        // pixels from left and are 16 wide.
        places[i] = {left + part.left * scale, top + part.top * scale,
                     (part.right - part.left + 1) * scale, (part.bottom - part.top + 1) * scale};
    }
    if (direct) {
        mapColours(surface->format, colours);
        if (SDL_MUSTLOCK(surface) && sdl().LockSurface(surface) != 0) {
            return false;
        }
        // Read after locking, as a surface that must be locked has valid pixels only then.
        auto* origin = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(top) * surface->pitch + left * 4;
        for (const ScreenRect& part : drawn) {
            drawScaled(*shown_, part, origin, surface->pitch, scale, cursor, cursorColour_,
                       colours);
        }
        if (SDL_MUSTLOCK(surface)) {
            sdl().UnlockSurface(surface);
        }
    } else {
        mapColours(converted_->format, colours);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const ScreenRect& part = drawn[i];
            drawScaled(*shown_, part, static_cast<uint8_t*>(converted_->pixels), converted_->pitch,
                       scale, cursor, cursorColour_, colours);
            // converted_ holds the picture without borders, so the source leaves out left and top.
            // The target is a copy because SDL writes the clipped rectangle back into it, and
            // places is still needed below.
            SDL_Rect from{part.left * scale, part.top * scale, places[i].w, places[i].h};
            SDL_Rect to = places[i];
            sdl().BlitSurface(converted_, &from, surface, &to);
        }
    }
    // Recorded only once the drawing is done, so that the next call compares with what the window
    // surface really holds.
    damage_.markShown(*shown_, drawn);
    cursorDrawn_ = cursor;
    // After an expose the display may have lost areas that were not drawn now, so the entire
    // surface is sent, not just the parts.
    if (whole || update) {
        sdl().UpdateWindowSurface(window_);
    } else if (const int shown = withinSurface(surface, places.data(), count); shown > 0) {
        sdl().UpdateWindowSurfaceRects(window_, places.data(), shown);
    }
    return true;
}

} // namespace sdl_window_detail
