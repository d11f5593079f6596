#include "source/lexical_rules.h"

#include "source/packing.h"
#include "source/scanner.h"

namespace mc6800 {

const LexicalRules kNativeRules = {kSourceClassTable, false, false, false, kMaxNameLength};
// The classic tools of the 1980s kept names of up to 31 characters and more.
const LexicalRules kMotorolaRules = {kMotorolaClassTable, true, true, true, kMaxLongNameLength};

const LexicalRules kCrasmRules = {
    .classTable = kCrasmClassTable,
    .blankEndsOperand = false,
    .charConstants = false,
    .octalNumbers = false,
    .nameLength = kMaxLongNameLength,
    .nativeShortcut = false,
    .starComment = false,
    .cOperators = true,
    .dollarLocation = false,
    .percentOperator = false,
    .radixSuffixes = true,
    .binaryPrefix = true,
    .radixHash = false,
    .escapes = true,
    .quotedNumbers = true,
    .wideNumberError = true,
};

const LexicalRules kTasmRules = {
    .classTable = kTasmClassTable,
    .blankEndsOperand = false,
    .charConstants = false,
    .octalNumbers = true,
    .nameLength = kMaxLongNameLength,
    .nativeShortcut = false,
    .starComment = false,
    .cOperators = true,
    .dollarLocation = true,
    .percentOperator = true,
    .radixSuffixes = true,
    .binaryPrefix = false,
    .radixHash = false,
    .escapes = true,
    .quotedNumbers = false,
    .wideNumberError = true,
};

const LexicalRules kAs02Rules = {
    .classTable = kAs02ClassTable,
    .blankEndsOperand = false,
    .charConstants = false,
    .octalNumbers = true,
    .nameLength = kMaxLongNameLength,
    .nativeShortcut = false,
    .starComment = false,
    .cOperators = true,
    .dollarLocation = true,
    .percentOperator = true,
    .radixSuffixes = false,
    .binaryPrefix = true,
    .radixHash = true,
    .escapes = true,
    .quotedNumbers = false,
    .wideNumberError = true,
};

// The token reader's shortcut reads with the native table; it serves the
// Motorola table too because the two differ only in '@', which the
// shortcut leaves to the general reading.
constexpr bool TablesDifferOnlyInOctalSign() {
  for (int c = 0; c < 128; ++c)
    if (c != '@' && kSourceClassTable[c] != kMotorolaClassTable[c]) return false;
  return kSourceClassTable['@'] == 0;
}
static_assert(TablesDifferOnlyInOctalSign());

}  // namespace mc6800
