// Emitting code: each byte advances the location counter; outside a SECTION
// it also goes to the code file, where the listing pass only counts it (its
// listing reads the bytes back from the finished file).
#pragma once

#include <cstdint>

#include "asm/pass_state.h"
#include "core/run_state.h"
#include "output/code_file.h"
#include "output/regions.h"
#include "source/source_report.h"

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

// A new region of the code begins with the next byte, at this address: at
// an ORG and after a DS area, outside a SECTION, while regions are kept.
inline void BeginRegion(uint16_t address) {
  if (regionTable.recording && !(run.RunFlags & InSection)) StartRegion(address, CurrentPlace());
}

// A DS area begins: its bytes belong to no region.
inline void EndRegionForGap() {
  if (regionTable.recording && !(run.RunFlags & InSection)) EndRegion();
}

}  // namespace mc6800
