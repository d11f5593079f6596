// A source syntax as one row: its lexical rules, its vocabulary (directive
// spellings onto the one set of directive numbers, mnemonic aliases), its
// field rules and its numeric rules. The line loop, the handlers and the
// expression reader ask the row for a rule, never which syntax is in use.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/opcode_table.h"
#include "source/lexical_rules.h"

namespace mc6800 {

enum class SyntaxId : uint8_t { Native, Motorola };
constexpr int kSyntaxCount = 2;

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
  // A macro may not take the name of an operation of these syntaxes (a
  // bit for each SyntaxId).
  uint8_t reservedNames;

  // Fields.
  // A field "A" or "B" after LDA, STA, PSH ... joins the mnemonic.
  bool accumulatorField;
  // The operand field ends at a blank that does not follow a comma; after
  // an operation that takes no operand the rest of the line is comment.
  bool blankEndsOperand;
  // ",X" with the offset left out is "0,X".
  bool emptyIndexOffset;

  // Numbers.
  // A known operand in this range takes the direct form.
  int32_t directLow;
  int32_t directHigh;
  // Before the first ORG the location counter is 0; otherwise there is no
  // origin until an ORG or a code form gives one.
  bool originZero;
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
