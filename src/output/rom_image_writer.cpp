/*
 * Copies an inclusive address span out of the memory image, putting the fill byte at unwritten
 * addresses.
 */
#include "output/rom_image_writer.h"

namespace mc6800 {

std::string RomImageBytes(const MemoryImage& memory, uint8_t fill, const ImageRange& range) {
  uint32_t first = range.given ? range.first : memory.low;
  uint32_t last = range.given ? range.last : memory.high;
  std::string bytes;
  if (!range.given && !memory.any) return bytes;
  bytes.reserve(last - first + 1);
  // The counter is 32 bits wide so that the loop can end when last is $FFFF; 16 bits would wrap to
  // 0.
  for (uint32_t a = first; a <= last; ++a)
    bytes += static_cast<char>(memory.written[a] ? memory.byte[a] : fill);
  return bytes;
}

}  // namespace mc6800
