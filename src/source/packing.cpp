#include "source/packing.h"

namespace mc6800 {

namespace {

constexpr uint16_t kFillDigit = 39;

inline uint16_t DigitOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;  // '_'
}

inline char CharOf(unsigned digit) {
  if (digit <= 9) return static_cast<char>('0' + digit);
  if (digit <= 35) return static_cast<char>('A' + digit - 10);
  if (digit == 36) return '_';
  return 0;  // fill digits give nothing
}

}  // namespace

// The characters are taken from last to first, so that the first character
// of a group lands in the lowest digit and a short first group gets its fill
// digits in the low digits.
int PackName(const char* text, int length, PackedName& packed) {
  int slot = kMaxPackedWords - 1;
  unsigned acc = 0;
  int counter = 3;
  for (int i = length - 1; i >= 0; --i) {
    acc = acc * 40 + DigitOf(text[i]);
    if (--counter == 0) {
      packed.w[slot--] = static_cast<uint16_t>(acc);
      acc = 0;
      counter = 3;
    }
  }
  if (counter != 3) {
    while (counter-- > 0) acc = acc * 40 + kFillDigit;
    packed.w[slot--] = static_cast<uint16_t>(acc);
  }
  return kMaxPackedWords - 1 - slot;
}

int UnpackName(int words, const PackedName& packed, char* out) {
  int n = 0;
  for (int i = kMaxPackedWords - words; i < kMaxPackedWords; ++i) {
    unsigned w = packed.w[i];
    for (int d = 0; d < 3; ++d) {
      char c = CharOf(w % 40);
      w /= 40;
      if (c) out[n++] = c;
    }
  }
  return n;
}

void UnpackName(int words, const PackedName& packed, std::string& text) {
  char buf[3 * kMaxPackedWords];
  text.append(buf, UnpackName(words, packed, buf));
}

}  // namespace mc6800
