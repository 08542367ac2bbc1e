#pragma once

#include "interfaces/OutputTarget.h"

#include <vector>

// Lets go of what a Zandrel that ended without letting go (SIGKILL) may have left down on the display:
// only what is down there now, and never by pressing anything. Main thread.
class StuckInputRelease {
public:
    virtual ~StuckInputRelease() = default;
    // Of `targets`, lets go of those down now; returns those that are up afterwards and were down before.
    virtual std::vector<OutputTarget> releaseIfDown(const std::vector<OutputTarget>& targets) = 0;
};
