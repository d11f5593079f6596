/*
 * Parses S-record and Intel HEX text into a map from address to byte, stopping at the first record
 * that breaks a rule. Both readers split the text with Lines, decode the digit pairs with Bytes
 * and Hex, test the checksum, and only then use the record's fields. Faults go through Fail into
 * the AddressFile that is returned, so a caller must look at ok before relying on the bytes, which
 * may hold the records read before the fault.
 */
#include "support/address_files.h"

#include <vector>

namespace mc6800::test {

namespace {

// Keeps the first message: later calls leave error alone because ok is already false.
bool Fail(AddressFile& f, const std::string& why) {
  if (f.ok) f.error = why;
  f.ok = false;
  return false;
}

// Upper-case hexadecimal digits only, as the writers write them.
int Hex(const std::string& line, size_t at, size_t digits) {
  // -1 marks a bad digit or a line that ends too early; it can't be mistaken for a value, since
  // values are never negative.
  int v = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (at + i >= line.size()) return -1;
    char c = line[at + i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

std::vector<std::string> Lines(AddressFile& f, const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // The complete lines before the fault are still returned and parsed, but ok stays false.
    if (end == std::string::npos) {
      Fail(f, "a line without CR LF");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The bytes of a record from `from` on, `count` of them; -1 on a bad digit.
std::vector<int> Bytes(const std::string& line, size_t from, int count) {
  // A bad pair is stored as -1 rather than dropped, so positions stay aligned; callers must test
  // for it before combining bytes.
  std::vector<int> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(Hex(line, from + 2 * i, 2));
  return bytes;
}

}  // namespace

AddressFile ReadSRecordFile(const std::string& text) {
  AddressFile f;
  int64_t lastEnd = -1;
  bool sawS5 = false;
  for (const std::string& line : Lines(f, text)) {
    // An entry of -1 doubles as "no S9 yet", so an S9 address of 0 also ends the file.
    if (f.entry >= 0) return Fail(f, "a record after S9"), f;
    if (line.size() < 10 || line[0] != 'S') return Fail(f, "not an S-record: " + line), f;
    int count = Hex(line, 2, 2);
    // The count covers two address bytes, the data and the checksum, hence at least 3. Four
    // characters precede the counted bytes.
    if (count < 3 || line.size() != 4 + 2 * static_cast<size_t>(count))
      return Fail(f, "wrong count: " + line), f;
    std::vector<int> bytes = Bytes(line, 4, count);
    int sum = count;
    for (int b : bytes) {
      if (b < 0) return Fail(f, "bad digit: " + line), f;
      sum += b;
    }
    // Count, address, data and checksum must add up to FF in the low byte: S9030000FC gives 03 +
    // 00 + 00 + FC = FF.
    if ((sum & 0xFF) != 0xFF) return Fail(f, "bad checksum: " + line), f;
    int address = bytes[0] << 8 | bytes[1];
    switch (line[1]) {
      case '0':
        for (int i = 2; i < count - 1; ++i) f.header += static_cast<char>(bytes[i]);
        break;
      case '1':
        if (address <= lastEnd) return Fail(f, "records out of order: " + line), f;
        for (int i = 2; i < count - 1; ++i) {
          uint32_t a = static_cast<uint32_t>(address + i - 2);
          if (a > 0xFFFF) return Fail(f, "record past $FFFF: " + line), f;
          f.bytes[a] = static_cast<uint8_t>(bytes[i]);
        }
        // Of the count, three bytes aren't data. With count 5 at 0100 there are two data bytes,
        // the last at 0101, so the next record must start at 0102 or above.
        lastEnd = address + count - 4;
        ++f.dataRecords;
        break;
      case '5':
        // In an S5 record the address field carries the number of S1 records read so far.
        if (static_cast<uint32_t>(address) != f.dataRecords)
          return Fail(f, "S5 count differs: " + line), f;
        sawS5 = true;
        break;
      case '9':
        f.entry = address;
        break;
      default:
        return Fail(f, "unexpected record type: " + line), f;
    }
  }
  if (f.ok && (!sawS5 || f.entry < 0)) Fail(f, "no S5 or no S9 record");
  return f;
}

AddressFile ReadIntelHexFile(const std::string& text) {
  AddressFile f;
  int64_t lastEnd = -1;
  bool ended = false;
  for (const std::string& line : Lines(f, text)) {
    if (ended) return Fail(f, "a record after the end record"), f;
    if (line.size() < 11 || line[0] != ':') return Fail(f, "not an Intel HEX record: " + line), f;
    int count = Hex(line, 1, 2);
    if (count < 0 || line.size() != 11 + 2 * static_cast<size_t>(count))
      return Fail(f, "wrong count: " + line), f;
    // Five bytes surround the data: length, two for the address, type and checksum.
    std::vector<int> bytes = Bytes(line, 1, count + 5);
    int sum = 0;
    for (int b : bytes) {
      if (b < 0) return Fail(f, "bad digit: " + line), f;
      sum += b;
    }
    // Here the checksum makes the sum zero in its low byte: :00000001FF adds up to 100
    // hexadecimal.
    if ((sum & 0xFF) != 0) return Fail(f, "bad checksum: " + line), f;
    int address = bytes[1] << 8 | bytes[2];
    if (bytes[3] == 1) {
      ended = true;
    } else if (bytes[3] == 0) {
      if (address <= lastEnd) return Fail(f, "records out of order: " + line), f;
      for (int i = 0; i < count; ++i)
        f.bytes[static_cast<uint32_t>(address + i)] = static_cast<uint8_t>(bytes[4 + i]);
      lastEnd = address + count - 1;
      ++f.dataRecords;
    } else {
      return Fail(f, "unexpected record type: " + line), f;
    }
  }
  if (f.ok && !ended) Fail(f, "no end record");
  return f;
}

}  // namespace mc6800::test
