// SDL is loaded when the first window is opened, not when the program starts:
// console and headless runs then start fast and small, without the many
// libraries SDL brings with it.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

// Names each SDL function the window code may call once, and turns that list into a table of
// function pointers. An entry F(name, symbol) gives the member's name and the SDL function behind
// it; BlitSurface uses SDL_UpperBlit because SDL 2 makes SDL_BlitSurface a macro for it. loadSdl
// has to succeed before a pointer is called through sdl(), and sdl_video::start calls it ahead of
// its first SDL call. sdl() gives a const reference, so callers can call through the pointers but
// not replace them. A function without an entry here has no member to call.
#define ORGANCLOCK_SDL_FUNCTIONS(F)                                                                \
    F(BlitSurface, SDL_UpperBlit)                                                                  \
    F(CreateRGBSurfaceWithFormat, SDL_CreateRGBSurfaceWithFormat)                                  \
    F(CreateWindow, SDL_CreateWindow)                                                              \
    F(DestroyWindow, SDL_DestroyWindow)                                                            \
    F(FillRects, SDL_FillRects)                                                                    \
    F(FreeSurface, SDL_FreeSurface)                                                                \
    F(GetCurrentDisplayMode, SDL_GetCurrentDisplayMode)                                            \
    F(GetCurrentVideoDriver, SDL_GetCurrentVideoDriver)                                            \
    F(GetDisplayUsableBounds, SDL_GetDisplayUsableBounds)                                          \
    F(GetError, SDL_GetError)                                                                      \
    F(GetWindowDisplayIndex, SDL_GetWindowDisplayIndex)                                            \
    F(GetWindowFlags, SDL_GetWindowFlags)                                                          \
    F(GetWindowSurface, SDL_GetWindowSurface)                                                      \
    F(GetWindowWMInfo, SDL_GetWindowWMInfo)                                                        \
    F(InitSubSystem, SDL_InitSubSystem)                                                            \
    F(LockSurface, SDL_LockSurface)                                                                \
    F(MapRGB, SDL_MapRGB)                                                                          \
    F(PeepEvents, SDL_PeepEvents)                                                                  \
    F(PollEvent, SDL_PollEvent)                                                                    \
    F(Quit, SDL_Quit)                                                                              \
    F(QuitSubSystem, SDL_QuitSubSystem)                                                            \
    F(SetHint, SDL_SetHint)                                                                        \
    F(SetWindowFullscreen, SDL_SetWindowFullscreen)                                                \
    F(SetWindowMinimumSize, SDL_SetWindowMinimumSize)                                              \
    F(SetWindowTitle, SDL_SetWindowTitle)                                                          \
    F(StartTextInput, SDL_StartTextInput)                                                          \
    F(UnlockSurface, SDL_UnlockSurface)                                                            \
    F(UpdateWindowSurface, SDL_UpdateWindowSurface)                                                \
    F(UpdateWindowSurfaceRects, SDL_UpdateWindowSurfaceRects)                                      \
    F(WaitEventTimeout, SDL_WaitEventTimeout)                                                      \
    F(WasInit, SDL_WasInit)

// The SDL functions the window uses, called as sdl().CreateWindow(...).
struct SdlLibrary {
// decltype takes the type from SDL's own declaration without evaluating anything, so a member's
// signature follows the header, and naming the function here does not make the linker look for it.
// For example F(Quit, SDL_Quit) becomes a member Quit that points to a function of SDL_Quit's type
// and starts as nullptr.
#define ORGANCLOCK_SDL_POINTER(name, symbol) decltype(&symbol) name = nullptr;
    // The nullptr start is relied on: sdl_video::shutdown compares WasInit with nullptr to tell
    // whether SDL was loaded, and makes no SDL call if it was not.
    ORGANCLOCK_SDL_FUNCTIONS(ORGANCLOCK_SDL_POINTER)
#undef ORGANCLOCK_SDL_POINTER
};

// The functions loaded (all nullptr before loadSdl succeeds).
const SdlLibrary& sdl();

// Loads SDL once; false when it cannot be had (then no window can be opened).
bool loadSdl();
