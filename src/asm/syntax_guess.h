// Which syntax a source is written in, from the giveaways of its first
// lines: crasm's CPU and "* =" lines, TASM's dot and '#' directives, as02's
// segment lines, the classic FCB, RMB, NAM and "LDA A" forms, and the native
// PROC, SECTION and CHECKSUM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asm/syntax.h"

namespace mc6800 {

struct SyntaxGuess {
  const Syntax* syntax = nullptr;  // the native row when no other shows
  bool sure = false;               // a strong giveaway was seen
  uint32_t line = 0;               // the line of the giveaway (0: none)
  std::string sign;                // what it is, as written
};

// The lines of the text looked at: the first this many that are neither
// blank nor comment, and while no strong giveaway has shown, up to the
// second number.
constexpr int kGuessLines = 50;
constexpr int kFarLines = 1000;

SyntaxGuess GuessSyntax(std::string_view text);

}  // namespace mc6800
