// Numbers written as the source language writes them, for option values:
// $FF, 0FFH, 0xFF, %1010 and 255, with '_' allowed between digits.
#pragma once

#include <cstdint>
#include <string_view>

namespace mc6800 {

// The value of the whole text, or false when it is not one number (or does
// not fit in 32 bits).
bool ParseNumberText(std::string_view text, uint32_t& value);

}  // namespace mc6800
