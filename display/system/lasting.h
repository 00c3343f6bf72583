// Program-wide values that last as long as the program: made on first use and
// never destroyed, so that no code of the platform layer runs for them before
// main or after the program's end (which ends with _Exit anyway).
#pragma once

// The one value of type T; each user keeps a type of its own for it.
template <typename T> T& lasting() {
    static T* const value = new T();
    return *value;
}
