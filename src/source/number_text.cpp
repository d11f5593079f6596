/*
 * Turns an option's number text into a 32-bit value: ParseNumberText picks the radix from prefix
 * or suffix, and Digits converts the rest.
 */
#include "source/number_text.h"

namespace mc6800 {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  // Above every radix used here, so Digits refuses the character.
  return 99;
}

bool Digits(std::string_view digits, unsigned radix, uint32_t& value) {
  uint64_t v = 0;
  bool any = false;
  for (char c : digits) {
    if (c == '_' && any) continue;
    unsigned d = static_cast<unsigned>(DigitValue(c));
    if (d >= radix) return false;
    v = v * radix + d;
    // Checking after each digit keeps v within 32 bits, so the next 64-bit multiplication cannot
    // overflow.
    if (v > UINT32_MAX) return false;
    any = true;
  }
  value = static_cast<uint32_t>(v);
  return any;
}

}  // namespace

bool ParseNumberText(std::string_view text, uint32_t& value) {
  if (text.empty()) return false;
  if (text[0] == '$') return Digits(text.substr(1), 16, value);
  if (text[0] == '%') return Digits(text.substr(1), 2, value);
  // A hexadecimal number with the H suffix must therefore start with a digit: 0FFH gives 255, FFH
  // is refused.
  if (text[0] < '0' || text[0] > '9') return false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return Digits(text.substr(2), 16, value);
  char last = text.back();
  if (last == 'H' || last == 'h') return Digits(text.substr(0, text.size() - 1), 16, value);
  return Digits(text, 10, value);
}

}  // namespace mc6800
