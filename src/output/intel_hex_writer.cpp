#include "output/intel_hex_writer.h"

#include <string_view>

#include "output/record_text.h"

namespace mc6800 {

std::string IntelHexText(const MemoryImage& memory) {
  // The text is sized once, then written in place: 13 characters a record
  // and two a data byte, then the end record.
  static constexpr std::string_view kEnd = ":00000001FF\r\n";
  const RecordCount count = CountDataRecords(memory);
  std::string text(13 * count.records + 2 * count.bytes + kEnd.size(), '\0');
  char* p = text.data();
  ForEachDataRecord(memory, [&](uint16_t address, const uint8_t* data, size_t n) {
    // The checksum is the two's complement of the sum of the other bytes.
    unsigned sum = static_cast<unsigned>(n) + (address >> 8) + (address & 0xFF);
    *p++ = ':';
    p = PutHexByte(p, static_cast<unsigned>(n));
    p = PutHexByte(p, address >> 8);
    p = PutHexByte(p, address & 0xFF);
    p = PutHexByte(p, 0);
    for (size_t i = 0; i < n; ++i) {
      p = PutHexByte(p, data[i]);
      sum += data[i];
    }
    p = PutHexByte(p, (0x100 - (sum & 0xFF)) & 0xFF);
    *p++ = '\r';
    *p++ = '\n';
  });
  kEnd.copy(p, kEnd.size());
  return text;
}

}  // namespace mc6800
