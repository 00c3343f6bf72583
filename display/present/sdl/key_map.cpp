#include "present/sdl/key_map.h"

#include "text/key_names.h"

#include <string_view>

namespace {

struct KeyMapping {
    SDL_Scancode scancode;
    std::string_view name;
    bool cursorPad; // a keypad key: a cursor key only while it types nothing (NumLock off)
};
constexpr KeyMapping keyMap[] = {
    {SDL_SCANCODE_RETURN, "Enter", false},
    {SDL_SCANCODE_KP_ENTER, "Enter", false},
    {SDL_SCANCODE_ESCAPE, "Escape", false},
    {SDL_SCANCODE_BACKSPACE, "Backspace", false},
    {SDL_SCANCODE_TAB, "Tab", false},
    {SDL_SCANCODE_F1, "F1", false},
    {SDL_SCANCODE_F2, "F2", false},
    {SDL_SCANCODE_F3, "F3", false},
    {SDL_SCANCODE_F4, "F4", false},
    {SDL_SCANCODE_F5, "F5", false},
    {SDL_SCANCODE_F6, "F6", false},
    {SDL_SCANCODE_F7, "F7", false},
    {SDL_SCANCODE_F8, "F8", false},
    {SDL_SCANCODE_F9, "F9", false},
    {SDL_SCANCODE_F10, "F10", false},
    {SDL_SCANCODE_F11, "F11", false},
    {SDL_SCANCODE_HOME, "Home", false},
    {SDL_SCANCODE_UP, "ArrowUp", false},
    {SDL_SCANCODE_PAGEUP, "PageUp", false},
    {SDL_SCANCODE_LEFT, "ArrowLeft", false},
    {SDL_SCANCODE_RIGHT, "ArrowRight", false},
    {SDL_SCANCODE_END, "End", false},
    {SDL_SCANCODE_DOWN, "ArrowDown", false},
    {SDL_SCANCODE_PAGEDOWN, "PageDown", false},
    {SDL_SCANCODE_INSERT, "Insert", false},
    {SDL_SCANCODE_DELETE, "Delete", false},
    {SDL_SCANCODE_KP_7, "Home", true},
    {SDL_SCANCODE_KP_8, "ArrowUp", true},
    {SDL_SCANCODE_KP_9, "PageUp", true},
    {SDL_SCANCODE_KP_4, "ArrowLeft", true},
    {SDL_SCANCODE_KP_6, "ArrowRight", true},
    {SDL_SCANCODE_KP_1, "End", true},
    {SDL_SCANCODE_KP_2, "ArrowDown", true},
    {SDL_SCANCODE_KP_3, "PageDown", true},
    {SDL_SCANCODE_KP_0, "Insert", true},
    {SDL_SCANCODE_KP_PERIOD, "Delete", true},
};

// The modifiers held, as the table of keys by name takes them.
unsigned heldModifiers(Uint16 mod) {
    return ((mod & KMOD_SHIFT) != 0 ? modifiers::shift : 0u) |
           ((mod & KMOD_CTRL) != 0 ? modifiers::ctrl : 0u) |
           ((mod & KMOD_ALT) != 0 ? modifiers::alt : 0u);
}

} // namespace

bool keyOfWindowKey(const SDL_Keysym& keysym, bool (*nextIsText)(), Key& key) {
    for (const KeyMapping& mapping : keyMap) {
        if (mapping.scancode == keysym.scancode) {
            // The keypad's digits and point move the cursor while NumLock is
            // off, and then they bring no text. (SDL's KMOD_NUM does not
            // always follow NumLock.)
            if (mapping.cursorPad && nextIsText()) {
                return false;
            }
            // With the modifiers held, as a terminal's sequence gives them.
            return namedKey(mapping.name, heldModifiers(keysym.mod), key);
        }
    }
    return false;
}
