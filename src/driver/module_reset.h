#pragma once

#include <cstdint>
#include <cstdio>

namespace mc6800 {

// Puts every module in its state at the start of a run, in layer order from
// the run state up to the listing; the console writes to `out` and `con`. A
// module added to the program adds its reset here, so that a run in a
// process that has run before starts as clean as the first.
void ResetModuleState(FILE* out, FILE* con, const char* argv0);

// Puts the modules that one assembly pass changes back in their state at
// the start of the run's first pass, keeping the settings of the options
// (the run and listing flags they made are given): the main source file is
// opened again, the /D names entered again, and the code of the pass that
// ended is discarded.
void ResetForAnotherPass(uint16_t runFlags, uint16_t listFlags);

}  // namespace mc6800
