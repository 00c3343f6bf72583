/*
 * Looks up a surface's PNG bytes by a hash of its pixels and encodes only on a miss. pngOf
 * rehashes the tiles touched since the last call, key folds all the tile hashes into one, and
 * entries_ is searched for it. The tile hashes belong to one surface at a time, so another surface
 * has them all computed anew.
 */
#include "present/picture_cache.h"

#include <cstring>

namespace {

constexpr uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;

// r must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined.
constexpr uint64_t rotl(uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// Two independent 64-bit hashes of the same words.
struct Mixer {
    uint64_t a;
    uint64_t b;
    void add(uint64_t word) {
        a = rotl(a ^ (word * prime1), 31) * prime2;
        b = rotl(b ^ (word * prime2), 27) * prime1 + 0x165667B19E3779F9ull;
    }
    uint64_t finalA() const { return (a ^ (a >> 29)) * prime1; }
    uint64_t finalB() const { return (b ^ (b >> 32)) * prime2; }
};

} // namespace

void PictureCache::hashTiles(const Surface& surface, const ScreenRect& rect) {
    for (int row = rect.top / tileHeight; row <= rect.bottom / tileHeight; ++row) {
        for (int column = rect.left / tileWidth; column <= rect.right / tileWidth; ++column) {
            // The tile's number seeds the hash, so equal pixels in different places start from
            // different states.
            Mixer mixer{static_cast<uint64_t>(row * tileColumns + column), ~0ull};
            for (int y = 0; y < tileHeight; ++y) {
                const uint8_t* pixel =
                    surface.pixels.data() +
                    static_cast<std::size_t>((row * tileHeight + y) * screenWidth +
                                             column * tileWidth);
                for (int x = 0; x < tileWidth; x += 8) {
                    uint64_t word = 0;
                    std::memcpy(&word, pixel + x, 8);
                    mixer.add(word);
                }
            }
            tiles_[static_cast<std::size_t>(row * tileColumns + column)] = {mixer.finalA(),
                                                                            mixer.finalB()};
        }
    }
}

PictureCache::Key PictureCache::key() const {
    Mixer mixer{0, 0};
    for (const Key& tile : tiles_) {
        mixer.add(tile.a);
        mixer.add(tile.b);
    }
    return {mixer.finalA(), mixer.finalB()};
}

// The reference points into entries_, so a later call that adds or drops entries can invalidate
// it.
const std::vector<uint8_t>& PictureCache::pngOf(Surface& surface) {
    const ScreenRect changed = surface.takeChanged();
    if (&surface != hashed_) {
        hashTiles(surface, wholeScreen);
        hashed_ = &surface;
    } else if (!changed.empty()) {
        hashTiles(surface, changed);
    }
    const Key picture = key();
    for (const Entry& entry : entries_) {
        // Equal hashes count as equal pictures; the pixels themselves are not compared.
        if (entry.key == picture) {
            return entry.png;
        }
    }
    std::vector<uint8_t> png = encode_(surface.pixels.data());
    ++encoded_;
    // Drops the earliest encoded first, as a hit does not move its entry. A PNG larger than
    // maxBytes empties the list and is still kept, alone.
    while (!entries_.empty() && bytes_ + png.size() > maxBytes) {
        bytes_ -= entries_.front().png.size();
        entries_.erase(entries_.begin());
    }
    bytes_ += png.size();
    entries_.push_back({picture, std::move(png)});
    return entries_.back().png;
}
