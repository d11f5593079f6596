// The one way out of a run: every stop (orderly stop, fatal diagnostic,
// internal or not-implemented stop, user break) throws RunStop, which only
// the entry point catches; it then runs the exit handler once.
#pragma once

namespace mc6800 {

struct RunStop {
  int code;
};

// Ends the run with the given exit code as it stands (a user break ends a
// run that is still active, which the exit handler then reports as cut
// short).
[[noreturn]] void EndRun(int code);

// An orderly stop: the run is no longer active, and ends with exit code 7.
[[noreturn]] void StopRun();

}  // namespace mc6800
