/*
 * Loads SDL at run time and hands out its functions as a table of pointers, which is filled only
 * once loadSdl() has returned true.
 */
#include "present/sdl/sdl_library.h"

#include "system/lasting.h"

#include <dlfcn.h>

namespace {

struct SdlState {
    int loaded = -1; // -1 not tried yet, 0 failed, 1 loaded
    SdlLibrary functions;
};
SdlState& sdlState() {
    return lasting<SdlState>();
}

} // namespace

const SdlLibrary& sdl() {
    return sdlState().functions;
}

bool loadSdl() {
    if (sdlState().loaded >= 0) {
        return sdlState().loaded == 1;
    }
    // Failure is assumed until the end, so each early return, including the one inside the macro,
    // leaves it recorded and later calls do not retry.
    sdlState().loaded = 0;
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    // Gathered in a local first: if a symbol is missing, sdl() does not expose a half-filled
    // table.
    SdlLibrary found;
#define ORGANCLOCK_SDL_LOOKUP(name, symbol)                                                        \
    found.name = reinterpret_cast<decltype(&symbol)>(::dlsym(library, #symbol));                   \
    if (found.name == nullptr) {                                                                   \
        return false;                                                                              \
    }
    ORGANCLOCK_SDL_FUNCTIONS(ORGANCLOCK_SDL_LOOKUP)
#undef ORGANCLOCK_SDL_LOOKUP
    sdlState().functions = found;
    sdlState().loaded = 1;
    return true;
}
