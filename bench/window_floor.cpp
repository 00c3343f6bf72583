// The floor of a chart in a window: a minimal SDL2 window of the programs'
// size showing picture PICTURE of a picture bundle, scaled by the same whole
// factor. SDL's video is started at once, as the programs start it while the
// dialogue waits; once LINES lines have been read from standard input the
// window opens and is presented whole, once. Then each arrow key changes one
// rectangle (the window's pixels X,Y,W,H, inverted) and presents only it,
// until the window is closed or the program is ended.
//
//   window_floor BUNDLE PICTURE LINES X,Y,W,H
#include "picture_bundle.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The picture's palette numbers, one a pixel.
std::vector<uint8_t> unpack(const PictureBundle& bundle, uint32_t picture) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(bundle.width) * bundle.height);
    const uint8_t* rows = bundle.pictures[picture];
    for (uint32_t y = 0; y < bundle.height; ++y) {
        for (uint32_t x = 0; x < bundle.width; ++x) {
            const uint8_t packed = rows[bundle.rowBytes() * y + x / 2];
            pixels[static_cast<std::size_t>(y) * bundle.width + x] =
                x % 2 == 0 ? packed >> 4 : packed & 15;
        }
    }
    return pixels;
}

// The picture scaled by `scale` into the window's 32-bit surface.
void draw(SDL_Surface* surface, const PictureBundle& bundle, const std::vector<uint8_t>& pixels,
          int scale) {
    uint32_t colours[256];
    for (std::size_t i = 0; i < bundle.palette.size() / 3; ++i) {
        colours[i] = SDL_MapRGB(surface->format, bundle.palette[i * 3], bundle.palette[i * 3 + 1],
                                bundle.palette[i * 3 + 2]);
    }
    const int left = (surface->w - static_cast<int>(bundle.width) * scale) / 2;
    const int top = (surface->h - static_cast<int>(bundle.height) * scale) / 2;
    for (uint32_t y = 0; y < bundle.height; ++y) {
        auto* first =
            static_cast<uint8_t*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(top + static_cast<int>(y) * scale) * surface->pitch +
            left * 4;
        auto* out = reinterpret_cast<uint32_t*>(first);
        const uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * bundle.width;
        for (uint32_t x = 0; x < bundle.width; ++x) {
            for (int k = 0; k < scale; ++k) {
                *out++ = colours[in[x]];
            }
        }
        for (int k = 1; k < scale; ++k) {
            std::memcpy(first + static_cast<std::ptrdiff_t>(k) * surface->pitch, first,
                        bundle.width * static_cast<std::size_t>(scale) * 4);
        }
    }
}

void invert(SDL_Surface* surface, const SDL_Rect& rect) {
    for (int y = rect.y; y < rect.y + rect.h && y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = rect.x; x < rect.x + rect.w && x < surface->w; ++x) {
            row[x] ^= 0x00FFFFFF;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    SDL_Rect rect{};
    if (argc != 5 || std::sscanf(argv[4], "%d,%d,%d,%d", &rect.x, &rect.y, &rect.w, &rect.h) != 4) {
        std::fprintf(stderr, "usage: window_floor BUNDLE PICTURE LINES X,Y,W,H\n");
        return 2;
    }
    PictureBundle bundle;
    std::string problem;
    const uint32_t picture = static_cast<uint32_t>(std::atoi(argv[2]));
    if (!picture_bundle::read(argv[1], bundle, problem) || picture >= bundle.pictures.size()) {
        std::fprintf(stderr, "window_floor: %s\n",
                     problem.empty() ? "no such picture" : problem.c_str());
        return 1;
    }
    const std::vector<uint8_t> pixels = unpack(bundle, picture);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    for (int lines = std::atoi(argv[3]); lines > 0;) {
        char c;
        if (::read(0, &c, 1) != 1) {
            return 1;
        }
        lines -= c == '\n';
    }

    SDL_Rect usable{0, 0, static_cast<int>(bundle.width), static_cast<int>(bundle.height)};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = std::max(1, std::min(usable.w / static_cast<int>(bundle.width),
                                           usable.h / static_cast<int>(bundle.height)));
    SDL_Window* window =
        SDL_CreateWindow("window_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(bundle.width) * scale,
                         static_cast<int>(bundle.height) * scale, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "window_floor: no 32-bit window surface: %s\n", SDL_GetError());
        return 1;
    }
    draw(surface, bundle, pixels, scale);
    SDL_UpdateWindowSurface(window);

    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        if (event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_RIGHT || event.key.keysym.sym == SDLK_LEFT)) {
            invert(surface, rect);
            SDL_UpdateWindowSurfaceRects(window, &rect, 1);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
