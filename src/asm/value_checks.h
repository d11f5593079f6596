// The checks an operand's value gets when it is emitted, or when it is
// patched in later: a code of three bits kept with a waiting reference.
#pragma once

#include <cstdint>

#include "diag/msg.h"

namespace mc6800 {

constexpr uint8_t CheckNone = 0;
constexpr uint8_t CheckByte = 1;          // -128..255 (warning 1)
constexpr uint8_t CheckWord = 2;          // -32768..65535 (warning 2)
constexpr uint8_t CheckDirectPage = 3;    // 0..255, a forced direct address (error 146)
constexpr uint8_t CheckChosenDirect = 4;  // a direct form chosen from an earlier pass
// An indexed offset: 0..255. The 6800 adds it to X unsigned, so -1 reaches
// X+255 (warning 21); outside -128..255 it does not fit at all (warning 1).
constexpr uint8_t CheckIndexOffset = 5;
// The same where an offset outside 0..255 is an error (error 171).
constexpr uint8_t CheckIndexStrict = 6;
static_assert(CheckByte == Msg::ByteRange && CheckWord == Msg::WordRange,
              "the two range checks report their own numbers");

inline bool CheckedValueFits(uint8_t check, int32_t v) {
  switch (check) {
    case CheckByte:
      return v >= -128 && v <= 255;
    case CheckWord:
      return v >= -32768 && v <= 65535;
    case CheckDirectPage:
      return v >= 0 && v <= 255;
    case CheckChosenDirect:
      return v >= -128 && v <= 254;  // as a known value chooses
    case CheckIndexOffset:
    case CheckIndexStrict:
      return v >= 0 && v <= 255;
    default:
      return true;
  }
}

// The diagnostic of a value that does not fit (none for a chosen direct
// form: the passes settle it).
inline int16_t CheckMessage(uint8_t check, int32_t v) {
  switch (check) {
    case CheckDirectPage:
      return Msg::DirectPageRange;
    case CheckIndexOffset:
      return v < 0 && v >= -128 ? Msg::NegativeOffset : Msg::ByteRange;
    case CheckIndexStrict:
      return Msg::IndexOffsetRange;
    default:
      return static_cast<int16_t>(check);
  }
}

}  // namespace mc6800
