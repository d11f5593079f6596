// A binary image of the address space: from the lowest to the highest
// address written, or exactly a given range (an EPROM's size), with the
// gaps filled with one byte value.
#pragma once

#include <cstdint>
#include <string>

#include "output/memory_image.h"

namespace mc6800 {

struct ImageRange {
  bool given = false;
  uint16_t first = 0;
  uint16_t last = 0;
};

std::string RomImageBytes(const MemoryImage& memory, uint8_t fill, const ImageRange& range);

}  // namespace mc6800
