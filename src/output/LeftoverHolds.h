#pragma once

#include "interfaces/StuckInputRelease.h"
#include "output/HeldRecordFile.h"

#include <functional>
#include <memory>

// Lets go of what a Zandrel that ended without letting go (SIGKILL, a crash) left held on this display:
// only when its record is there and the process that wrote it is gone, only what of the record is still
// down, with one line naming what came up (none when nothing did). The record is removed then; a record
// that cannot be trusted is ignored with one line and removed too. A record whose writer still runs is
// left alone: at a start silently (another session's Zandrel on this display), on request with one line.
// `openRelease` opens the display, asked only when there is something to let go of. Main thread.
enum class LeftoverRequest { atStart, onRequest };

// 0, or 1 when there was something to let go of and the display could not be opened (the record is kept).
int releaseLeftoverHolds(const HeldRecordFile& file, LeftoverRequest request,
                         const std::function<std::unique_ptr<StuckInputRelease>()>& openRelease);
