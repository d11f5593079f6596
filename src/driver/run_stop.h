// The one way out of a run: every stop (orderly stop, fatal diagnostic,
// internal or not-implemented stop, user break) throws RunStop, which only
// the entry point catches; it then runs the exit handler once.
#pragma once

namespace mc6800 {

struct RunStop {
  int code;
};

// Ends the run with the given exit code (7 orderly stop, 255 user break).
[[noreturn]] void EndRun(int code);

}  // namespace mc6800
