// Intel HEX: type 00 data records of 16 bytes in ascending address order
// that never run across a gap, then the end record :00000001FF; CR LF line
// ends.
#pragma once

#include <string>

#include "output/memory_image.h"

namespace mc6800 {

std::string IntelHexText(const MemoryImage& memory);

}  // namespace mc6800
