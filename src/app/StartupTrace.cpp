#include "app/StartupTrace.h"

#include "common/PrintLine.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Trace {
    Clock::time_point begun;
    Clock::time_point lastStep;
};

// Set by begin() when the trace is asked for.
std::optional<Trace> trace;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

namespace startup_trace {

void begin() {
    if (qEnvironmentVariable("ZANDREL_STARTUP_TRACE") == QLatin1String("1")) {
        const Clock::time_point now = Clock::now();
        trace = Trace{now, now};
    }
}

void step(const char* name) {
    if (!trace) {
        return;
    }
    const Clock::time_point now = Clock::now();
    char times[64];
    std::snprintf(times, sizeof times, "\t%.2f\t%.2f", millisecondsBetween(trace->begun, now),
                  millisecondsBetween(trace->lastStep, now));
    printLineTo(stderr, std::string("startup\t") + name + times);
    trace->lastStep = now;
}

}  // namespace startup_trace
