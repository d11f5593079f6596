/*
 * Formats numbers as fixed-width lower-case hexadecimal, each wider helper joining two narrower
 * halves, and pads text on the left.
 */
#include "core/text_format.h"

namespace mc6800 {

std::string HexByte(uint32_t value) {
  return {kHexDigits[(value >> 4) & 15], kHexDigits[value & 15]};
}

std::string HexWord(uint32_t value) {
  // HexByte keeps only the low eight bits, so 0x12345 gives "2345".
  return HexByte(value >> 8) + HexByte(value);
}

std::string HexLong(uint32_t value) {
  return HexWord(value >> 16) + HexWord(value);
}

std::string RightAlign(std::string_view text, int width) {
  std::string out;
  // Compared as int, so that a negative width adds no padding instead of becoming a huge unsigned
  // count.
  if (static_cast<int>(text.size()) < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string RightAlign(long long value, int width) {
  return RightAlign(std::to_string(value), width);
}

}  // namespace mc6800
