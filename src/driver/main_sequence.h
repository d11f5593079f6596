#pragma once

#include <cstdio>

namespace mc6800 {

// One whole run, from start-up to the exit handler; returns the exit code.
// Every stop unwinds to here, so a run can be driven in-process.
int RunAssembler(int argc, char** argv, FILE* out, FILE* con);

}  // namespace mc6800
