#pragma once

#include <utility>

// What each start-up step costs, on the program's own clock: with ZANDREL_STARTUP_TRACE=1 in the
// environment, every step() prints one line on standard error,
//   startup<TAB><step><TAB><ms since main() began><TAB><ms the step took>
// the step's time being the time since the step before. Without it, nothing is printed and a step costs
// one branch. Main thread only.
namespace startup_trace {

// Starts the clock; main() calls it first.
void begin();
// Ends a step named `name` (a literal) now.
void step(const char* name);

// Ends the step `name` where it stands among a class's members, for the members made in place.
struct Step {
    explicit Step(const char* name) { step(name); }
};

// Runs `make` as the step `name` and returns what it made: for the members that are made by a factory.
template <typename Make>
auto timed(const char* name, Make&& make) {
    auto made = std::forward<Make>(make)();
    step(name);
    return made;
}

}  // namespace startup_trace
