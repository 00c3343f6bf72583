#include "console/hooks.h"

#include "console/console.h"

#include "system/lasting.h"

namespace {

struct HooksState {
    console_hooks::Hooks hooks;
};
console_hooks::Hooks& hooks() {
    return lasting<HooksState>().hooks;
}

} // namespace

namespace console_hooks {

void set(const Hooks& next) {
    if (next.textScreen != hooks().textScreen) {
        flushConsole(); // what was written so far goes where it was written
    }
    hooks() = next;
}

const Hooks& current() {
    return hooks();
}

} // namespace console_hooks
