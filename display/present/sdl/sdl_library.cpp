#include "present/sdl/sdl_library.h"

#include <dlfcn.h>

SdlLibrary sdl;

bool loadSdl() {
    static int loaded = -1;
    if (loaded >= 0) {
        return loaded == 1;
    }
    loaded = 0;
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    SdlLibrary found;
#define ORGANCLOCK_SDL_LOOKUP(name, symbol)                                                        \
    found.name = reinterpret_cast<decltype(&symbol)>(::dlsym(library, #symbol));                   \
    if (found.name == nullptr) {                                                                   \
        return false;                                                                              \
    }
    ORGANCLOCK_SDL_FUNCTIONS(ORGANCLOCK_SDL_LOOKUP)
#undef ORGANCLOCK_SDL_LOOKUP
    sdl = found;
    loaded = 1;
    return true;
}
