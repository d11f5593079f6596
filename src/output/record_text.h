// What the text forms of code share: upper-case hexadecimal bytes written
// straight into the file's text, and the data records of 16 bytes that
// follow the written runs of the memory image in ascending order, never
// across a gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/memory_image.h"

namespace mc6800 {

constexpr size_t kRecordBytes = 16;

// The two digits of every byte value, so that a byte costs one copy.
struct HexPairs {
  char of[512] = {};
  constexpr HexPairs() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
      of[2 * v] = kDigits[v >> 4];
      of[2 * v + 1] = kDigits[v & 15];
    }
  }
};
inline constexpr HexPairs kHexPairs;

inline char* PutHexByte(char* out, unsigned value) {
  const char* pair = &kHexPairs.of[2 * (value & 0xFF)];
  out[0] = pair[0];
  out[1] = pair[1];
  return out + 2;
}

// The data records the image gives, and the data bytes they hold.
struct RecordCount {
  size_t records = 0;
  size_t bytes = 0;
};

template <typename Emit>
void ForEachDataRecord(const MemoryImage& memory, Emit emit) {
  for (uint32_t a = memory.NextWritten(0); a < kAddressSpace;) {
    const uint32_t end = memory.NextGap(a);
    for (; a < end; a += kRecordBytes) {
      size_t n = end - a < kRecordBytes ? end - a : kRecordBytes;
      emit(static_cast<uint16_t>(a), &memory.byte[a], n);
    }
    a = memory.NextWritten(end);
  }
}

inline RecordCount CountDataRecords(const MemoryImage& memory) {
  RecordCount count;
  for (uint32_t a = memory.NextWritten(0); a < kAddressSpace;) {
    const uint32_t end = memory.NextGap(a);
    count.records += (end - a + kRecordBytes - 1) / kRecordBytes;
    count.bytes += end - a;
    a = memory.NextWritten(end);
  }
  return count;
}

}  // namespace mc6800
