// What each directive number asks of its line: how its operand is read and
// whether a label on the line is defined before the directive acts. One row
// per directive number, in number order, checked against the numbers.
#pragma once

#include <cstdint>

#include "asm/vocabulary/directives.h"

namespace mc6800 {

enum class OperandForm : uint8_t {
  Tokens,  // read as tokens (an expression, a list, a word)
  None,    // no operand: the rest of the line is comment where the operand ends at a blank
  Raw,     // raw text the handler reads itself (a file name, a text)
};

enum class LabelUse : uint8_t {
  Address,  // a label on the line is the address of the line
  Own,      // the directive gives the label its meaning (EQU, PROC, MACRO)
};

struct DirectiveProperties {
  uint8_t number;
  OperandForm operand;
  LabelUse label;
};

constexpr uint8_t kDirectiveNumbers = DirEntry + 1;

// clang-format off
constexpr DirectiveProperties kDirectiveProperties[kDirectiveNumbers] = {
    {DirDefine, OperandForm::Tokens, LabelUse::Address},
    {DirUndef, OperandForm::Tokens, LabelUse::Address},
    {DirIfdef, OperandForm::Tokens, LabelUse::Address},
    {DirIfndef, OperandForm::Tokens, LabelUse::Address},
    {DirIf, OperandForm::Tokens, LabelUse::Address},
    {DirElse, OperandForm::None, LabelUse::Address},
    {DirEndif, OperandForm::None, LabelUse::Address},
    {DirEqu, OperandForm::Tokens, LabelUse::Own},
    {DirError, OperandForm::Tokens, LabelUse::Address},
    {9, OperandForm::Tokens, LabelUse::Address},
    {DirInclude, OperandForm::Raw, LabelUse::Address},
    {DirOrg, OperandForm::Tokens, LabelUse::Address},
    {DirRadix, OperandForm::Tokens, LabelUse::Address},
    {DirDb, OperandForm::Tokens, LabelUse::Address},
    {DirLsb, OperandForm::Tokens, LabelUse::Address},
    {DirMsb, OperandForm::Tokens, LabelUse::Address},
    {DirDw, OperandForm::Tokens, LabelUse::Address},
    {DirDwp, OperandForm::Tokens, LabelUse::Address},
    {DirDwn, OperandForm::Tokens, LabelUse::Address},
    {DirDd, OperandForm::Tokens, LabelUse::Address},
    {DirDdp, OperandForm::Tokens, LabelUse::Address},
    {DirDdn, OperandForm::Tokens, LabelUse::Address},
    {22, OperandForm::Tokens, LabelUse::Address},
    {DirDs, OperandForm::Tokens, LabelUse::Address},
    {24, OperandForm::Tokens, LabelUse::Address},
    {25, OperandForm::Tokens, LabelUse::Address},
    {26, OperandForm::Tokens, LabelUse::Address},
    {DirChecksum, OperandForm::None, LabelUse::Address},
    {DirList, OperandForm::Tokens, LabelUse::Address},
    {DirTrunc, OperandForm::Tokens, LabelUse::Address},
    {DirProc, OperandForm::None, LabelUse::Own},
    {31, OperandForm::Tokens, LabelUse::Address},
    {DirEndp, OperandForm::Tokens, LabelUse::Own},
    {DirSection, OperandForm::Tokens, LabelUse::Address},
    {DirEnds, OperandForm::None, LabelUse::Address},
    {DirCmd, OperandForm::Tokens, LabelUse::Address},
    {DirPgm, OperandForm::Tokens, LabelUse::Address},
    {DirObj, OperandForm::Tokens, LabelUse::Address},
    {DirBin, OperandForm::Tokens, LabelUse::Address},
    {DirEnd, OperandForm::Tokens, LabelUse::Address},
    {DirFcb, OperandForm::Tokens, LabelUse::Address},
    {DirFcc, OperandForm::Raw, LabelUse::Address},
    {DirName, OperandForm::Raw, LabelUse::Address},
    {DirTitle, OperandForm::None, LabelUse::Address},
    {DirListControl, OperandForm::None, LabelUse::Address},
    {DirEndSource, OperandForm::Tokens, LabelUse::Address},
    {DirMacro, OperandForm::None, LabelUse::Own},
    {DirEndm, OperandForm::None, LabelUse::Address},
    {DirMexit, OperandForm::None, LabelUse::Address},
    {DirRept, OperandForm::Tokens, LabelUse::Address},
    {DirEndr, OperandForm::None, LabelUse::Address},
    {DirCpu, OperandForm::Raw, LabelUse::Address},
    {DirOutput, OperandForm::Tokens, LabelUse::Address},
    {DirCode, OperandForm::None, LabelUse::Address},
    {DirDummy, OperandForm::None, LabelUse::Address},
    {DirText, OperandForm::Tokens, LabelUse::Address},
    {DirAlign, OperandForm::Tokens, LabelUse::Address},
    {DirFail, OperandForm::Raw, LabelUse::Address},
    {DirRedefine, OperandForm::Tokens, LabelUse::Own},
    {DirWordOrdered, OperandForm::Tokens, LabelUse::Address},
    {DirMsFirst, OperandForm::None, LabelUse::Address},
    {DirLsFirst, OperandForm::None, LabelUse::Address},
    {DirFill, OperandForm::Tokens, LabelUse::Address},
    {DirCheck, OperandForm::Tokens, LabelUse::Address},
    {DirModule, OperandForm::Tokens, LabelUse::Address},
    {DirBss, OperandForm::None, LabelUse::Address},
    {DirData, OperandForm::None, LabelUse::Address},
    {DirCodeSegment, OperandForm::None, LabelUse::Address},
    {DirOptimize, OperandForm::None, LabelUse::Address},
    {DirNoOptimize, OperandForm::None, LabelUse::Address},
    {DirEntry, OperandForm::Tokens, LabelUse::Address},
};
// clang-format on

constexpr bool PropertiesInNumberOrder() {
  for (uint8_t i = 0; i < kDirectiveNumbers; ++i)
    if (kDirectiveProperties[i].number != i) return false;
  return true;
}
static_assert(PropertiesInNumberOrder(), "one row per directive number, in order");

inline const DirectiveProperties& PropertiesOf(uint8_t directive) {
  return kDirectiveProperties[directive];
}

}  // namespace mc6800
