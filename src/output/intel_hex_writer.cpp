#include "output/intel_hex_writer.h"

#include "output/record_text.h"

namespace mc6800 {

std::string IntelHexText(const MemoryImage& memory) {
  std::string text;
  ForEachDataRecord(memory, [&](uint16_t address, const uint8_t* data, size_t n) {
    // The checksum is the two's complement of the sum of the other bytes.
    unsigned sum = static_cast<unsigned>(n) + (address >> 8) + (address & 0xFF);
    text += ':';
    AppendHexByte(text, static_cast<unsigned>(n));
    AppendHexByte(text, address >> 8);
    AppendHexByte(text, address & 0xFF);
    AppendHexByte(text, 0);
    for (size_t i = 0; i < n; ++i) {
      AppendHexByte(text, data[i]);
      sum += data[i];
    }
    AppendHexByte(text, (0x100 - (sum & 0xFF)) & 0xFF);
    text += "\r\n";
  });
  text += ":00000001FF\r\n";
  return text;
}

}  // namespace mc6800
