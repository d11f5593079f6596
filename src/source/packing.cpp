#include "source/packing.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace mc6800 {

namespace {

constexpr uint16_t kFillDigit = 39;
constexpr uint8_t kDotDigit = 37;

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
      else if (c == '.')
        of[c] = kDotDigit;  // in the names of the syntaxes that allow it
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
  if (digit == kDotDigit) return '.';
  return 0;  // fill digits give nothing
}

// The long names of the run, in capitals, by number, and their numbers.
struct LongNames {
  std::vector<std::string> texts;
  std::unordered_map<std::string, uint32_t> numbers;
};
LongNames longNames;

// Out of line: only the syntaxes with long names come here.
template <typename Byte>
[[gnu::noinline, gnu::cold]] int PackLong(const Byte* text, int length, PackedName& packed) {
  if (length > kMaxLongNameLength) length = kMaxLongNameLength;
  std::string name(length, ' ');
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>(text[i]);
    name[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  auto [it, added] = longNames.numbers.emplace(name, static_cast<uint32_t>(longNames.texts.size()));
  if (added) longNames.texts.push_back(name);
  const uint32_t number = it->second;
  packed.w[0] = kLongNameMark;
  packed.w[1] = 0;
  packed.w[2] = 0;
  packed.w[3] = static_cast<uint16_t>(number >> 16);
  packed.w[4] = static_cast<uint16_t>(number);
  return kMaxPackedWords;
}

}  // namespace

int PackName(const char* text, int length, PackedName& packed) {
  if (length > kMaxNameLength) [[unlikely]]
    return PackLong(text, length, packed);
  return Pack(text, length, packed, kDigit);
}

int PackFoldedName(const uint8_t* text, int length, PackedName& packed) {
  return Pack(text, length, packed, kFoldingDigit);
}

void ResetLongNames() {
  longNames = LongNames{};
}

int UnpackName(int words, const PackedName& packed, char* out) {
  if (IsLongName(words, packed)) {
    const uint32_t number = static_cast<uint32_t>(packed.w[3]) << 16 | packed.w[4];
    const std::string& text = longNames.texts[number];
    text.copy(out, text.size());
    return static_cast<int>(text.size());
  }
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
  char buf[kMaxLongNameLength];
  size_t n = static_cast<size_t>(UnpackName(words, packed, buf));
  text.append(buf, n < sizeof buf ? n : sizeof buf);
}

}  // namespace mc6800
