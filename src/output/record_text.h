// What the text forms of code share: upper-case hexadecimal bytes, and the
// data records of 16 bytes that follow the written runs of the memory image
// in ascending order, never across a gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/memory_image.h"

namespace mc6800 {

constexpr size_t kRecordBytes = 16;

inline void AppendHexByte(std::string& text, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  text += kDigits[(value >> 4) & 15];
  text += kDigits[value & 15];
}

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

}  // namespace mc6800
