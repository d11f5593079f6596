#include "asm/classic_fields.h"

#include <cstring>
#include <string_view>

#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/keywords.h"
#include "asm/vocabulary/opcode_table.h"
#include "source/token.h"

namespace mc6800 {

namespace {

// The rest of the line is comment.
void RestIsComment() {
  tok.TokenCode = TokComment;
}

// Directives whose operand is not read as tokens: the rest of the line is
// comment, or raw text the handler reads itself.
bool TakesNoTokenOperand(uint8_t directive) {
  switch (directive) {
    case DirElse:
    case DirEndif:
    case DirEnds:
    case DirChecksum:
    case DirListControl:
    case DirTitle:
    case DirInclude:
    case DirFcc:
    case DirName:
    case DirMacro:
    case DirEndm:
    case DirMexit:
    case DirEndr:
      return true;
    default:
      return false;
  }
}

// Whether the directive's text after it is comment (no raw operand).
bool RestOfLineIsComment(uint8_t directive) {
  return TakesNoTokenOperand(directive) && directive != DirInclude && directive != DirFcc &&
         directive != DirName;
}

void InstructionOperandStart() {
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
  char joined[kMaxNameLength + 1];
  std::memcpy(joined, word.data(), word.size());
  const size_t length = word.size();
  const bool mnemonic = tok.TokenCode == TokMnemonic;
  NextToken();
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
  if (RestOfLineIsComment(directive)) {
    RestIsComment();
    return;
  }
  if (TakesNoTokenOperand(directive)) return;
  NextToken();
  BeginOperandField();
}

}  // namespace mc6800
