// Damage tracking: which parts of a surface to show again. The presenter
// keeps a copy of what it shows; the surface is compared with it in tiles of
// 32x16 pixels within the surface's changed rectangle, and only the tiles
// whose pixels differ are drawn again, as runs of tiles along each tile row.
// Pure: the presenter draws the parts and then marks them shown.
#pragma once

#include "screen/surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class Damage {
  public:
    static constexpr int tileWidth = 32;
    static constexpr int tileHeight = 16;
    static constexpr int tileColumns = screenWidth / tileWidth;
    static constexpr int tileRows = screenHeight / tileHeight;
    static constexpr int maxParts = tileColumns * tileRows;

    Damage();

    // The parts of `surface` to draw again into `parts`, how many: runs of
    // differing tiles in `changed`, and the tiles of each of `alsoDraw` (a
    // cursor's old and new places); the whole screen when `whole` (or when
    // nothing has been shown yet).
    int partsToDraw(const Surface& surface, const ScreenRect& changed,
                    std::span<const ScreenRect> alsoDraw, bool whole,
                    std::array<ScreenRect, maxParts>& parts) const;
    // The parts drawn: they show what `surface` holds now.
    void markShown(const Surface& surface, std::span<const ScreenRect> parts);

  private:
    bool tileDiffers(const Surface& surface, int column, int row) const;

    std::unique_ptr<uint8_t[]> shown_; // what is shown, palette numbers
    bool anyShown_ = false;
};
