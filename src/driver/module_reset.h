#pragma once

#include <cstdio>

namespace mc6800 {

// Puts every module in its state at the start of a run, in layer order from
// the run state up to the listing; the console writes to `out` and `con`. A
// module added to the program adds its reset here, so that a run in a
// process that has run before starts as clean as the first.
void ResetModuleState(FILE* out, FILE* con, const char* argv0);

}  // namespace mc6800
