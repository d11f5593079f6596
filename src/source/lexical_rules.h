// The lexical rules of a source syntax: its character classes, its number
// and constant forms, and where its operand field ends. The native syntax
// and the classic Motorola syntax differ only in these switches and in
// their vocabulary (asm/vocabulary), so the token reader and the handlers
// serve both.
#pragma once

#include <cstdint>

namespace mc6800 {

struct LexicalRules {
  const uint8_t* classTable;  // 128 entries
  // The operand field ends at the first blank or tab outside a constant;
  // what follows is comment.
  bool blankEndsOperand;
  // An apostrophe takes the one character after it as a number ('c); a
  // second apostrophe right after that character is skipped.
  bool charConstants;
  // '@' begins an octal number.
  bool octalNumbers;
  // The characters of a name that count (at most kMaxLongNameLength).
  uint8_t nameLength;
};

extern const LexicalRules kNativeRules;
extern const LexicalRules kMotorolaRules;

}  // namespace mc6800
