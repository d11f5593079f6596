#include "source/packing.h"

namespace mc6800 {

namespace {

constexpr uint16_t kFillDigit = 39;

// Base-40 digit of each byte: 0-9, A-Z, then 36 for '_' (and anything
// else); with `small`, the small letters count as their capitals.
struct DigitTable {
  uint8_t of[256] = {};
  constexpr explicit DigitTable(bool small) {
    for (int c = 0; c < 256; ++c) {
      if (c >= '0' && c <= '9')
        of[c] = static_cast<uint8_t>(c - '0');
      else if (c >= 'A' && c <= 'Z')
        of[c] = static_cast<uint8_t>(c - 'A' + 10);
      else if (small && c >= 'a' && c <= 'z')
        of[c] = static_cast<uint8_t>(c - 'a' + 10);
      else
        of[c] = 36;
    }
  }
};
constexpr DigitTable kDigit(false);
constexpr DigitTable kFoldingDigit(true);

// The characters are taken from last to first, so that the first character
// of a group lands in the lowest digit and a short first group gets its fill
// digits in the low digits.
template <typename Byte>
int Pack(const Byte* text, int length, PackedName& packed, const DigitTable& digits) {
  auto digit = [&digits](Byte c) -> unsigned { return digits.of[static_cast<uint8_t>(c)]; };
  int slot = kMaxPackedWords - 1;
  int i = length;
  for (; i >= 3; i -= 3)
    packed.w[slot--] = static_cast<uint16_t>(digit(text[i - 1]) * 1600 + digit(text[i - 2]) * 40 +
                                             digit(text[i - 3]));
  if (i == 2)
    packed.w[slot--] =
        static_cast<uint16_t>(digit(text[1]) * 1600 + digit(text[0]) * 40 + kFillDigit);
  else if (i == 1)
    packed.w[slot--] = static_cast<uint16_t>(digit(text[0]) * 1600 + kFillDigit * 41);
  return kMaxPackedWords - 1 - slot;
}

inline char CharOf(unsigned digit) {
  if (digit <= 9) return static_cast<char>('0' + digit);
  if (digit <= 35) return static_cast<char>('A' + digit - 10);
  if (digit == 36) return '_';
  return 0;  // fill digits give nothing
}

}  // namespace

int PackName(const char* text, int length, PackedName& packed) {
  return Pack(text, length, packed, kDigit);
}

int PackFoldedName(const uint8_t* text, int length, PackedName& packed) {
  return Pack(text, length, packed, kFoldingDigit);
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
  size_t n = static_cast<size_t>(UnpackName(words, packed, buf));
  text.append(buf, n < sizeof buf ? n : sizeof buf);
}

}  // namespace mc6800
