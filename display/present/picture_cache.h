// The PNG bytes of pictures already encoded in this run, by their content: a
// storm of keys that moves a highlight to and fro shows the same few pictures
// again and again, and each is encoded once. The content is known by a
// 128-bit hash of the surface, kept up to date tile by tile from the
// surface's changed rectangle, so that a picture that changed little costs
// little to look up. Pure but for the encoder it is given.
#pragma once

#include "screen/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class PictureCache {
  public:
    using Encode = std::vector<uint8_t> (*)(const uint8_t* pixels);
    static constexpr std::size_t maxBytes = 4 << 20; // of PNG bytes kept

    explicit PictureCache(Encode encode) : encode_(encode) {}

    // The PNG bytes of `surface` as it is now; takes its changed rectangle.
    const std::vector<uint8_t>& pngOf(Surface& surface);
    // Pictures encoded so far (not found here).
    int encoded() const { return encoded_; }

  private:
    struct Key {
        uint64_t a = 0;
        uint64_t b = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::vector<uint8_t> png;
    };
    static constexpr int tileWidth = 32;
    static constexpr int tileHeight = 16;
    static constexpr int tileColumns = screenWidth / tileWidth;
    static constexpr int tileRows = screenHeight / tileHeight;

    void hashTiles(const Surface& surface, const ScreenRect& rect);
    Key key() const;

    Encode encode_;
    const Surface* hashed_ = nullptr; // the surface the tile hashes are of
    std::array<Key, tileColumns * tileRows> tiles_{};
    std::vector<Entry> entries_; // the oldest first
    std::size_t bytes_ = 0;
    int encoded_ = 0;
};
