// The one way the platform layer keeps a file's state: one struct of the
// file's own, reached through lasting<State>(). The value lasts as long as
// the program and is never destroyed, so that no code of the platform layer
// runs for it before main or after the program's end (which ends with _Exit
// anyway).
//
// A plain state (no destructor, its defaults constant) is there from the
// program's load, in static storage: a signal handler may read it at any
// time. Any other state is made on first use.
#pragma once

#include <type_traits>

// Whether lasting<T>() is there from the program's load: what a signal
// handler reads is (a static_assert beside its struct says so).
template <typename T> inline constexpr bool lastsFromLoad = std::is_trivially_destructible_v<T>;

// The one value of type T; each user keeps a type of its own for it.
template <typename T> T& lasting() {
    if constexpr (lastsFromLoad<T>) {
        static constinit T value{};
        return value;
    } else {
        static T* const value = new T();
        return *value;
    }
}
