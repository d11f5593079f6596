#include "output/srecord_writer.h"

#include "output/record_text.h"

namespace mc6800 {

namespace {

// One record: type, count, address, data, checksum (the ones' complement of
// the sum of the count, address and data bytes).
void Record(std::string& text, char type, uint16_t address, const uint8_t* data, size_t n) {
  uint8_t count = static_cast<uint8_t>(n + 3);
  unsigned sum = count + (address >> 8) + (address & 0xFF);
  text += 'S';
  text += type;
  AppendHexByte(text, count);
  AppendHexByte(text, address >> 8);
  AppendHexByte(text, address & 0xFF);
  for (size_t i = 0; i < n; ++i) {
    AppendHexByte(text, data[i]);
    sum += data[i];
  }
  AppendHexByte(text, ~sum & 0xFF);
  text += "\r\n";
}

}  // namespace

std::string SRecordText(const MemoryImage& memory, const std::string& header, uint16_t entry) {
  std::string text;
  Record(text, '0', 0, reinterpret_cast<const uint8_t*>(header.data()), header.size());
  uint32_t records = 0;
  ForEachDataRecord(memory, [&](uint16_t address, const uint8_t* data, size_t n) {
    Record(text, '1', address, data, n);
    ++records;
  });
  Record(text, '5', static_cast<uint16_t>(records), nullptr, 0);
  Record(text, '9', entry, nullptr, 0);
  return text;
}

}  // namespace mc6800
