// Nesting counts of the current source file that the source stack saves for
// the includer while an included file runs: conditional blocks, PROC blocks,
// and where the open SECTION began.
#pragma once

#include <cstdint>

namespace mc6800 {

struct NestingState {
  uint16_t IfDepth = 0;        // IF blocks open in the current file
  uint16_t ActiveIfDepth = 0;  // of those, the ones whose lines are assembled
  uint8_t ProcDepth = 0;       // PROC blocks open in the current file
  int SectionIncludeDepth = 0;  // include depth at the outermost SECTION
};

extern NestingState nesting;

}  // namespace mc6800
