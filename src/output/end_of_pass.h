#pragma once

#include "asm/pass_state.h"

namespace mc6800 {

// The end of the assembly pass: last checks, the reports of names left
// undefined, the finished code file and the statistics.
void EndOfPass(PassState& ps);

}  // namespace mc6800
