// Keyword tables of packed names: mnemonics, their aliases and directives,
// sorted arrays searched by binary search per key size, with one hash index
// over all three for the lookup of each word of the source.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/opcode_table.h"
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
  // The mnemonics, and the native syntax's aliases and directives.
  KeywordTable Mnemonics, Aliases, Directives;
  // One index for each vocabulary (a power of two of slots, at most half
  // full), the native one first; the one in use is read through Slots.
  std::vector<std::vector<KeywordSlot>> Indexes;
  const KeywordSlot* Slots = nullptr;
  size_t SlotMask = 0;
  int InUse = 0;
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

// Builds the tables (internal errors -1 to -7 on a faulty list), and the
// native vocabulary (number 0), which is in use.
void BuildKeywordTables();

// Adds a vocabulary: the mnemonics (INT only when asked for), the aliases of
// these lists, and the
// directives of these lists (of a name in two lists the later one's number
// counts).
// Returns its number.
int AddVocabulary(std::initializer_list<std::span<const DirectiveDef>> directives,
                  std::initializer_list<std::span<const MnemonicDef>> aliases, bool withInt);

// Classifies words by this vocabulary from now on.
void UseVocabulary(int number);

// Makes a name (of one to three packed words) another spelling of a
// mnemonic (its opcode base and mode class) or a directive (its number) in
// the vocabulary in use, as crasm's "fcb = db" does; false for a longer
// name.
bool AddKeywordAlias(int words, const PackedName& name, bool mnemonic, KeywordValue value);

// Classifies a name given as text (capitals), as ClassifyWord does the
// current identifier: the token becomes a mnemonic or directive when the
// name is one, and the current identifier's text and packing become the
// name's.
void ClassifyName(std::string_view name);

// Whether a name (capitals) is a mnemonic, an alias or a directive of the
// vocabulary.
bool IsOperationNameIn(int vocabulary, std::string_view name);

// Whether a mnemonic of the classic syntax takes its accumulator as a field
// of its own (LDA A, PSH B): ADC ADD AND BIT CMP EOR LDA ORA SBC STA SUB,
// ASL ASR CLR COM DEC INC LSR NEG ROL ROR TST, PSH PUL, and LSL.
bool TakesAccumulatorField(std::string_view mnemonic);

// Turns the current identifier token into a mnemonic (4) or directive (6).
void ClassifyWord();

}  // namespace mc6800
