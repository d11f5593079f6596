// A source syntax as one row: its lexical rules, its vocabulary (directive
// spellings onto the one set of directive numbers, mnemonic aliases), its
// field rules and its numeric rules. The line loop, the handlers and the
// expression reader ask the row for a rule, never which syntax is in use.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "asm/expr.h"
#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/opcode_table.h"
#include "source/lexical_rules.h"

namespace mc6800 {

enum class SyntaxId : uint8_t { Native, Motorola, Crasm, Tasm, As02 };
constexpr int kSyntaxCount = 5;

struct Syntax {
  std::string_view name;  // as --syntax= names it
  SyntaxId id;
  const LexicalRules* lexical;

  // Vocabulary: the directive spellings, later lists over earlier ones,
  // and the mnemonic aliases beyond the opcode table's names.
  std::span<const DirectiveDef> directives;
  std::span<const DirectiveDef> ownDirectives;
  std::span<const MnemonicDef> aliases;
  std::span<const MnemonicDef> ownAliases;
  // INT (SWI with an operand byte), this assembler's own, is a mnemonic.
  bool intMnemonic;
  // A macro may not take the name of an operation of these syntaxes (a
  // bit for each SyntaxId).
  uint8_t reservedNames;

  // Fields.
  // A first word that is no operation is a label in any column, and one
  // that is an operation is one in column 1 too; otherwise a word in
  // column 1 is a label.
  bool labelAnyColumn;
  // A field "A" or "B" after LDA, STA, PSH ... joins the mnemonic.
  bool accumulatorField;
  // The operand field ends at a blank that does not follow a comma; after
  // an operation that takes no operand the rest of the line is comment.
  bool blankEndsOperand;
  // DS writes its bytes as data, in the outputs with addresses too (else
  // it is a gap there).
  bool storageIsData;
  // ",X" with the offset left out is "0,X".
  bool emptyIndexOffset;
  // "X" alone (and "X,n") is the indexed form; else X is a name like any.
  bool bareIndex;
  // The direct form is chosen by the low 16 bits of a known address (so
  // $10040 is direct, with warning 2), as crasm does.
  bool addressLow16;
  // An indexed offset outside 0..255 is error 171 (else a warning).
  bool indexRangeError;
  // "* = expr" (and "$ = expr" where '$' is the location counter) sets the
  // origin.
  bool starOrigin;
  // '#' in column 1 begins a directive (#include, #if).
  bool hashDirectives;
  // "name = expr" may define a name again, as EQU there does.
  bool redefinableEquates;
  // A directive of the syntax may give an equate's name a new value (.SET,
  // set), so equates are marked as such.
  bool marksEquates;
  // A name beginning with this character is local to its scope (0: none).
  char localPrefix;
  // The regions of the code are always kept: OUTPUT may ask for an output
  // with addresses, and .CHK sums the code by address.
  bool keepsRegions;
  // In a macro body, '\' and this character is the number of arguments
  // (0: none; the native \0 is an error), and whether \? is a suffix of
  // the expansion's own, as \@ is.
  char argumentCount;
  bool questionSuffix;

  // Numbers.
  // A known operand in this range takes the direct form.
  int32_t directLow;
  int32_t directHigh;
  // Before the first ORG the location counter is 0; otherwise there is no
  // origin until an ORG or a code form gives one.
  bool originZero;
  // A name used before its definition, and a name defined from one, keep
  // every memory operand they are in extended, after the definition too
  // (crasm's rule: its first pass took them for extended).
  bool stickyForward;
  // A JSR to a known page-zero address, which takes the extended form (the
  // 6800 has no direct JSR), is warning 3, as the syntax's own tool wrote
  // the 6801's direct JSR there.
  bool directJsrWarning;
  // A sum, difference, product or left shift past 32 bits and a negative
  // operand of >> or / are warning 5: the syntax's own tool computed in 64
  // bits, where $80000000 and up are positive.
  bool wideArithmetic;
  // An INCLUDE name that is not quoted runs to a ';' or the line's end
  // (blanks inside it; those at its end dropped).
  bool includeNameToComment;
  // BRA and BSR to a target out of reach are JMP and JSR, and JMP and JSR
  // to a target in reach BRA and BSR (as02's optimisations; they need
  // settling passes, which the syntax turns on).
  bool shortestJumps;
  // '\' between statements puts two on one line (TASM).
  bool backslashSeparates;
  // In a macro call's arguments a comma inside parentheses does not split.
  bool parenthesesGroupArguments;
  // A name of an IF operand that is not defined (yet) is 0, with warning 4
  // (else the IF is fatal 214).
  bool unknownIfIsFalse;
  // The operators of the expressions, or nullptr for this assembler's own.
  const ExprGrammar* grammar;
};

extern const Syntax kSyntaxes[kSyntaxCount];

// The row of a --syntax= name (small letters), or nullptr.
const Syntax* FindSyntax(std::string_view name);

// The syntax of the run, and the switch to another (the lexical rules and
// the vocabulary with it).
extern const Syntax* activeSyntax;
void UseSyntax(const Syntax& syntax);

// Adds the vocabulary of every row after the native one to the keyword
// tables (built already), in the order of the rows.
void BuildSyntaxVocabularies();
// The number of a row's vocabulary in the keyword tables.
int VocabularyOf(const Syntax& syntax);

// Whether a macro may not take this name (capitals): an operation of a
// syntax the active one reserves the names of.
bool IsReservedName(std::string_view name);

constexpr uint8_t SyntaxBit(SyntaxId id) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(id));
}

}  // namespace mc6800
