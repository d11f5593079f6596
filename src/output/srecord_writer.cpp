#include "output/srecord_writer.h"

#include "output/record_text.h"

namespace mc6800 {

namespace {

// The characters of a record of n data bytes, its line end included.
constexpr size_t RecordLength(size_t n) {
  return 12 + 2 * n;
}

// One record at p: type, count, address, data, checksum (the ones'
// complement of the sum of the count, address and data bytes); returns the
// end of its line.
char* Record(char* p, char type, uint16_t address, const uint8_t* data, size_t n) {
  const unsigned count = static_cast<unsigned>(n) + 3;
  unsigned sum = count + (address >> 8) + (address & 0xFF);
  *p++ = 'S';
  *p++ = type;
  p = PutHexByte(p, count);
  p = PutHexByte(p, address >> 8);
  p = PutHexByte(p, address & 0xFF);
  for (size_t i = 0; i < n; ++i) {
    p = PutHexByte(p, data[i]);
    sum += data[i];
  }
  p = PutHexByte(p, ~sum & 0xFF);
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}

}  // namespace

std::string SRecordText(const MemoryImage& memory, const std::string& header, uint16_t entry) {
  // The text is sized once, then written in place.
  const RecordCount count = CountDataRecords(memory);
  std::string text(RecordLength(header.size()) + count.records * RecordLength(0) + 2 * count.bytes +
                       2 * RecordLength(0),
                   '\0');
  char* p =
      Record(text.data(), '0', 0, reinterpret_cast<const uint8_t*>(header.data()), header.size());
  ForEachDataRecord(memory, [&](uint16_t address, const uint8_t* data, size_t n) {
    p = Record(p, '1', address, data, n);
  });
  p = Record(p, '5', static_cast<uint16_t>(count.records), nullptr, 0);
  Record(p, '9', entry, nullptr, 0);
  return text;
}

}  // namespace mc6800
