// The fields of a statement under rules whose operand field ends at a blank
// (the classic Motorola syntax): the accumulator as a field of its own
// (LDA A #1, PSH B), and which operations take an operand; after one that
// takes none, the rest of the line is comment.
#pragma once

#include <cstdint>

#include "source/token.h"

namespace mc6800 {

// On an active line, after ClassifyWord: the operation word is current (a
// mnemonic, or a name that is one with its accumulator field). Joins the
// accumulator field and moves to the first token of the operand; false
// when the word is no instruction (the current token is then what followed
// it).
bool ClassicInstructionFields();

// Moves from a directive to its operand under rules whose operand ends at
// a blank: nothing for a directive that takes no operand (the rest of the
// line is comment) or reads its operand as raw text, otherwise the next
// token, with the operand field begun.
void DirectiveOperandStart(uint8_t directive);

// After ELSE or ENDIF on a skipped line: the next token, or where the
// operand ends at a blank the rest of the line as comment.
inline void SkippedDirectiveEnd(bool blankEndsOperand) {
  if (blankEndsOperand)
    tok.TokenCode = TokComment;
  else
    NextToken();
}

}  // namespace mc6800
