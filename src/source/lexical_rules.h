// The lexical rules of a source syntax: its character classes, its number
// and constant forms, its operator tokens and where its operand field ends.
// The token reader reads every syntax by these switches.
#pragma once

#include <cstdint>

namespace mc6800 {

struct LexicalRules {
  const uint8_t* classTable;  // 128 entries
  // The operand field ends at the first blank or tab outside a constant
  // that does not follow a comma; what follows is comment.
  bool blankEndsOperand;
  // An apostrophe takes the one character after it as a number ('c); a
  // second apostrophe right after that character is skipped.
  bool charConstants;
  // '@' begins an octal number.
  bool octalNumbers;
  // The characters of a name that count (at most kMaxLongNameLength).
  uint8_t nameLength;
  // The token reader's shortcut for the native class table serves these
  // rules (their class table differs from the native one in '@' at most,
  // and no rule below is on).
  bool nativeShortcut = true;
  // '*' in column 1 begins a comment line.
  bool starComment = true;
  // The C operators: "<<", ">>", "!=", "==", "&&", "||" and "~".
  bool cOperators = false;
  // '$' not followed by a hexadecimal digit is the location counter.
  bool dollarLocation = false;
  // '%' where an operator is expected is the remainder.
  bool percentOperator = false;
  // A number may end in a radix letter: 377Q or 377O octal, 1010B binary,
  // 99D decimal (0FFH hexadecimal in every syntax).
  bool radixSuffixes = false;
  // "0b" begins a binary number.
  bool binaryPrefix = false;
  // base#digits: 16#FF, 2#1010, 8#17.
  bool radixHash = false;
  // Quoted text knows the C escapes (\n \r \t \0 \\ \' \" and more).
  bool escapes = false;
  // Quoted text in an operand is a number of its characters, high byte
  // first ('AB' is $4142), also where data could take text.
  bool quotedNumbers = false;
  // A number that does not fit in 32 bits is error 172 (else it wraps).
  bool wideNumberError = false;
};

extern const LexicalRules kNativeRules;
extern const LexicalRules kMotorolaRules;
extern const LexicalRules kCrasmRules;
extern const LexicalRules kTasmRules;
extern const LexicalRules kAs02Rules;

}  // namespace mc6800
