// Keyword tables of packed names: mnemonics, their aliases and directives,
// sorted arrays searched by binary search per key size, with one hash index
// over all three for the lookup of each word of the source.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "source/lexical_rules.h"
#include "source/packing.h"

namespace mc6800 {

struct KeywordValue {
  uint8_t a = 0;  // OpcodeBase, or the directive number
  uint8_t b = 0;  // ModeClass
};

struct Key3 {
  uint8_t bytes[6];
};

struct KeywordTable {
  std::vector<uint16_t> keys1;
  std::vector<int32_t> keys2;
  std::vector<Key3> keys3;
  std::vector<KeywordValue> values1, values2, values3;
};

// One name of any of the three tables in the hash index in front of them:
// what the name is in each table (bit 1 mnemonic, 2 directive, 4 alias).
struct KeywordSlot {
  uint64_t key = 0;  // 0: free
  uint8_t in = 0;
  KeywordValue mnemonic, directive, alias;
};

struct KeywordState {
  KeywordTable Mnemonics, Aliases, Directives;
  KeywordTable MotorolaDirectives;  // the directives of the classic syntax
  // The index of the syntax in use (a power of two, at most half full), and
  // the other syntax's; switching syntax swaps them.
  std::vector<KeywordSlot> Index;
  std::vector<KeywordSlot> OtherIndex;
  SourceSyntax IndexSyntax = SourceSyntax::Native;
  uint8_t DirectiveNumber = 0;
  uint8_t OpcodeBase = 0;
  uint8_t ModeClass = 0;
};

extern KeywordState kw;

struct KeyPosition {
  bool found;
  int index;
};

KeyPosition FindOneWordKey(uint16_t key, const uint16_t* keys, int count);
KeyPosition FindTwoWordKey(int32_t key, const int32_t* keys, int count);
KeyPosition FindThreeWordKey(const Key3& key, const Key3* keys, int count);

uint16_t OneWordKey(const PackedName& p);
int32_t TwoWordKey(const PackedName& p);
Key3 ThreeWordKey(const PackedName& p);

// Builds the tables (internal errors -1 to -7 on a faulty list), with the
// native syntax's index in use.
void BuildKeywordTables();

// Classifies words by the vocabulary of this syntax from now on.
void UseVocabulary(SourceSyntax syntax);

// Classifies a name given as text (capitals), as ClassifyWord does the
// current identifier: the token becomes a mnemonic or directive when the
// name is one, and the current identifier's text and packing become the
// name's.
void ClassifyName(std::string_view name);

// Whether a name (capitals) is a mnemonic, an alias or a directive of
// either syntax, or a classic mnemonic that takes its accumulator as a field.
bool IsOperationName(std::string_view name);

// Whether a mnemonic of the classic syntax takes its accumulator as a field
// of its own (LDA A, PSH B): ADC ADD AND BIT CMP EOR LDA ORA SBC STA SUB,
// ASL ASR CLR COM DEC INC LSR NEG ROL ROR TST, PSH PUL.
bool TakesAccumulatorField(std::string_view mnemonic);

// Turns the current identifier token into a mnemonic (4) or directive (6).
void ClassifyWord();

}  // namespace mc6800
