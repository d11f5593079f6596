/*
 * Reads the fields after an operation word where a blank ends the operand: it settles which
 * instruction the word means, then leaves the operand's first token current, or marks the rest as
 * comment.
 */
#include "asm/classic_fields.h"

#include <cstring>
#include <string_view>

#include "asm/vocabulary/directive_properties.h"
#include "asm/vocabulary/keywords.h"
#include "asm/vocabulary/opcode_table.h"
#include "source/token.h"

namespace mc6800 {

namespace {

// The rest of the line is comment.
void RestIsComment() {
  tok.TokenCode = TokComment;
}

void InstructionOperandStart() {
  // With no operand to read, marking the rest as comment also keeps the line loop from reporting
  // extra text.
  if (kw.ModeClass == ModesInherent) {
    RestIsComment();
    return;
  }
  NextToken();
  BeginOperandField();
}

}  // namespace

bool ClassicInstructionFields() {
  const std::string_view word(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length);
  if (!TakesAccumulatorField(word)) {
    if (tok.TokenCode != TokMnemonic) return false;
    InstructionOperandStart();
    return true;
  }
  // The word only views the current identifier, which NextToken() replaces, so it is copied first,
  // with one place more for the accumulator letter.
  char joined[kMaxNameLength + 1];
  std::memcpy(joined, word.data(), word.size());
  const size_t length = word.size();
  const bool mnemonic = tok.TokenCode == TokMnemonic;
  NextToken();
  // "CMP A" is classified again as CMPA; an A that does not end its field begins an operand
  // instead.
  if ((TokenIsName("A") || TokenIsName("B")) && AtFieldEnd()) {
    joined[length] = tok.CurrentIdentifier.text[0];
    ClassifyName(std::string_view(joined, length + 1));
    InstructionOperandStart();
    return true;
  }
  // No accumulator field: what was read is the operand's first token.
  if (!mnemonic) return false;
  BeginOperandField();
  return true;
}

void DirectiveOperandStart(uint8_t directive) {
  switch (PropertiesOf(directive).operand) {
    case OperandForm::None:
      RestIsComment();
      return;
    case OperandForm::Raw:
      return;
    case OperandForm::Tokens:
      NextToken();
      BeginOperandField();
      return;
  }
}

}  // namespace mc6800
