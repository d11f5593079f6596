// Emitting code: each byte advances the location counter; outside a SECTION
// it also goes to the code file, where the listing pass only counts it (its
// listing reads the bytes back from the finished file).
#pragma once

#include <cstdint>

#include "asm/pass_state.h"
#include "core/run_state.h"
#include "output/code_file.h"

namespace mc6800 {

inline void EmitByte(uint8_t value) {
  if (!(run.RunFlags & InSection)) {
    if (ListingPassRunning())
      ++run.CodeByteCount;
    else
      AppendCodeByte(value);
  }
  ++pass.Location.Address;
}

inline void EmitWord(uint16_t value) {
  if (!(run.RunFlags & InSection)) {
    if (ListingPassRunning())
      run.CodeByteCount += 2;
    else
      AppendCodeWord(value);
  }
  pass.Location.Address += 2;
}

inline void EmitLong(uint32_t value) {
  if (!(run.RunFlags & InSection)) {
    if (ListingPassRunning())
      run.CodeByteCount += 4;
    else
      AppendCodeLong(value);
  }
  pass.Location.Address += 4;
}

}  // namespace mc6800
