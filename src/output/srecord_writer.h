// Motorola S-records: an S0 header, S1 data records of 16 bytes in
// ascending address order that never run across a gap, one S5 with the
// count of S1 records and one S9 with the start address; CR LF line ends.
// Only S1 data records are written: MIKBUG and SWTBUG load no others.
#pragma once

#include <cstdint>
#include <string>

#include "output/memory_image.h"

namespace mc6800 {

std::string SRecordText(const MemoryImage& memory, const std::string& header, uint16_t entry);

}  // namespace mc6800
