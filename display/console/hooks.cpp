/*
 * Keeps the hooks the console calls and, apart from them, the tasks run at the start of input.
 * Replacing the hooks leaves the tasks in place.
 */
#include "console/hooks.h"
#include "console/private/hooks.h"

#include "console/console.h"

#include "system/lasting.h"

#include <algorithm>
#include <vector>

namespace {

struct HooksState {
    console_hooks::Hooks hooks;
    std::vector<void (*)()> inputStart;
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

// Tasks run in the order they were first added; a repeated one keeps its place.
void addInputStart(void (*task)()) {
    std::vector<void (*)()>& tasks = lasting<HooksState>().inputStart;
    if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) {
        tasks.push_back(task);
    }
}

void keepScreen() {
    if (void (*keep)() = hooks().keepScreen) {
        keep();
    }
}

} // namespace console_hooks

namespace console_detail {

void runInputStart() {
    // A task must not add a new one from here, since growing the vector would invalidate this
    // loop's iterators.
    for (void (*task)() : lasting<HooksState>().inputStart) {
        task();
    }
}

} // namespace console_detail
