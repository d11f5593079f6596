/*
 * Holds the shared run state; EndRun leaves by throwing RunStop.
 */
#include "driver/run_state.h"

#include "driver/run_stop.h"

namespace mc6800 {

RunState run;

void EndRun(int code) { throw RunStop{code}; }

}  // namespace mc6800
