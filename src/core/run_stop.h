// The one way out of a run: every stop (orderly stop, fatal diagnostic,
// internal or not-implemented stop, user break) throws RunStop, which only
// the entry point catches; it then runs the exit handler once.
#pragma once

#include "core/limits.h"

namespace mc6800 {

struct RunStop {
  int code;
};

// Ends the run with the given exit code as it stands (a user break ends a
// run that is still active, which the exit handler then reports as cut
// short).
[[noreturn]] void EndRun(int code);

// An orderly stop: the run is no longer active, and ends with exit code 7
// (0 for a run that only answered a question such as --help).
[[noreturn]] void StopRun(int code = kExitFailed);

}  // namespace mc6800
