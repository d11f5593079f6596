/*
 * Defines the shared run state and ends a run by throwing RunStop.
 */
#include "core/run_state.h"

#include "core/limits.h"
#include "core/run_stop.h"

namespace mc6800 {

RunState run;

void EndRun(int code) {
  throw RunStop{code};
}

void StopRun(int code) {
  // Must come before EndRun, which never returns.
  run.RunFlags &= ~RunActive;
  EndRun(code);
}

}  // namespace mc6800
