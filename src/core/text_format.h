// Small text helpers: hexadecimal digits and right alignment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mc6800 {

// The digits the hexadecimal helpers write.
inline constexpr char kHexDigits[] = "0123456789abcdef";

std::string HexByte(uint32_t value);
std::string HexWord(uint32_t value);
std::string HexLong(uint32_t value);

// The text right-aligned in width columns (a longer text is kept whole).
std::string RightAlign(std::string_view text, int width);
std::string RightAlign(long long value, int width);

}  // namespace mc6800
