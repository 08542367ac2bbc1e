#pragma once

#include "app/CommandLine.h"

// Answers every request of the command line but a start: help, version, a usage error, the verbs sent to
// the running instance, autostart and --release. Needs no display but for --release: main thread of a
// QCoreApplication. Returns the
// exit status: 0 done, 1 failed (no instance, no bus, a file that could not be written), 2 usage error.
int runWindowlessCommand(const CommandLine& commandLine);
