/*
 * Turns a packed word into a mnemonic, a directive or a plain identifier by a hash lookup in the
 * vocabulary in use. Keyword lists are first gathered in sorted tables, which catch duplicates and
 * overlong names, and then merged into one hash index per vocabulary. BuildKeywordTables must run
 * first: it clears kw and makes vocabulary 0, after which AddVocabulary appends others and
 * UseVocabulary selects one. ClassifyWord probes the selected index and leaves its answer in the
 * globals tok and kw.
 */
#include "asm/vocabulary/keywords.h"

#include <algorithm>
#include <cstring>

#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/opcode_table.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/token.h"

namespace mc6800 {

// Slots and SlotMask are a view into Indexes[InUse] and go stale when that index gets a new
// buffer.
KeywordState kw;

uint16_t OneWordKey(const PackedName& p) {
  return p.w[4];
}

// The first word goes in the high half. A first word of 0x8000 or more makes the key negative,
// which does no harm as long as insertion and search both compare signed.
int32_t TwoWordKey(const PackedName& p) {
  return static_cast<int32_t>((static_cast<uint32_t>(p.w[4]) << 16) | p.w[3]);
}

// Low byte first, whatever the host's byte order, so that memcmp sorts the keys the same way
// everywhere; FromThreeWordKey undoes it.
Key3 ThreeWordKey(const PackedName& p) {
  Key3 k;
  for (int i = 0; i < 3; ++i) {
    k.bytes[2 * i] = static_cast<uint8_t>(p.w[2 + i] & 0xFF);
    k.bytes[2 * i + 1] = static_cast<uint8_t>(p.w[2 + i] >> 8);
  }
  return k;
}

namespace {

// Finds the first key not less than the one sought. When the key is absent, index is where
// inserting it keeps the order; an empty table gives {false, 0}.
template <typename T, typename Less>
KeyPosition BinarySearch(const T& key, const T* keys, int count, Less less) {
  int lo = 0, hi = count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (less(keys[mid], key))
      lo = mid + 1;
    else
      hi = mid;
  }
  bool found = hi < count && !less(key, keys[hi]);
  return {found, hi};
}

bool Less3(const Key3& a, const Key3& b) {
  return std::memcmp(a.bytes, b.bytes, 6) < 0;
}

// pos must come from a search of these same vectors as they stand now. Keys and values get their
// entry at the same index, which is what pairs them; a duplicate changes nothing, so the first
// definition stays.
template <typename K>
bool Insert(std::vector<K>& keys, std::vector<KeywordValue>& values, const K& key,
            KeywordValue value, KeyPosition pos) {
  if (pos.found) return false;
  keys.insert(keys.begin() + pos.index, key);
  values.insert(values.begin() + pos.index, value);
  return true;
}

PackedName Pack(const char* name, int& words) {
  PackedName p;
  words = PackName(name, static_cast<int>(std::strlen(name)), p);
  return p;
}

void AddMnemonic(KeywordTable& t, const char* name, uint8_t base, uint8_t mode) {
  int words;
  PackedName p = Pack(name, words);
  KeywordValue v{base, mode};
  if (words == 1) {
    uint16_t k = OneWordKey(p);
    if (!Insert(t.keys1, t.values1, k, v, FindOneWordKey(k, t.keys1.data(), t.keys1.size())))
      Report(Msg::DupMnemonic1);
  } else if (words == 2) {
    int32_t k = TwoWordKey(p);
    if (!Insert(t.keys2, t.values2, k, v, FindTwoWordKey(k, t.keys2.data(), t.keys2.size())))
      Report(Msg::DupMnemonic2);
  } else {
    Report(Msg::LongMnemonic);
  }
}

void AddDirective(KeywordTable& t, const char* name, uint8_t number) {
  int words;
  PackedName p = Pack(name, words);
  KeywordValue v{number, 0};
  if (words == 1) {
    uint16_t k = OneWordKey(p);
    if (!Insert(t.keys1, t.values1, k, v, FindOneWordKey(k, t.keys1.data(), t.keys1.size())))
      Report(Msg::DupDirective1);
  } else if (words == 2) {
    int32_t k = TwoWordKey(p);
    if (!Insert(t.keys2, t.values2, k, v, FindTwoWordKey(k, t.keys2.data(), t.keys2.size())))
      Report(Msg::DupDirective2);
  } else if (words == 3) {
    Key3 k = ThreeWordKey(p);
    if (!Insert(t.keys3, t.values3, k, v, FindThreeWordKey(k, t.keys3.data(), t.keys3.size())))
      Report(Msg::DupDirective3);
  } else {
    Report(Msg::LongDirective);
  }
}

void Shrink(KeywordTable& t) {
  t.keys1.shrink_to_fit();
  t.keys2.shrink_to_fit();
  t.keys3.shrink_to_fit();
  t.values1.shrink_to_fit();
  t.values2.shrink_to_fit();
  t.values3.shrink_to_fit();
}

// The index key of a packed name of one to three words.
uint64_t IndexKey(int words, const PackedName& p) {
  // The word count in the low byte keeps the key from being 0, the mark of an empty slot, and
  // keeps names of different lengths apart. Two words 0x1234 and 0x5678 give 0x5678123402.
  uint64_t k = static_cast<uint64_t>(words) | static_cast<uint64_t>(p.w[4]) << 8;
  if (words >= 2) k |= static_cast<uint64_t>(p.w[3]) << 24;
  if (words >= 3) k |= static_cast<uint64_t>(p.w[2]) << 40;
  return k;
}

// Multiplicative hashing: the bits from 40 up are taken because lower key bits have been carried
// into them. The mask must be a power of two less one.
size_t IndexSlot(uint64_t key, size_t mask) {
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(key >> 40) & mask;
}

// Linear probing: returns the slot holding the key, or the empty slot where it belongs, which the
// caller must fill itself. The loop ends only because an index is kept at most half full. The
// reference dies when the vector is resized.
KeywordSlot& SlotFor(std::vector<KeywordSlot>& index, uint64_t key) {
  size_t mask = index.size() - 1;
  size_t i = IndexSlot(key, mask);
  while (index[i].key != 0 && index[i].key != key) i = (i + 1) & mask;
  return index[i];
}

PackedName FromOneWordKey(uint16_t k) {
  PackedName p;
  p.w[4] = k;
  return p;
}

PackedName FromTwoWordKey(int32_t k) {
  PackedName p;
  p.w[4] = static_cast<uint16_t>(static_cast<uint32_t>(k) >> 16);
  p.w[3] = static_cast<uint16_t>(k & 0xFFFF);
  return p;
}

PackedName FromThreeWordKey(const Key3& k) {
  PackedName p;
  for (int i = 0; i < 3; ++i)
    p.w[2 + i] = static_cast<uint16_t>(k.bytes[2 * i] | k.bytes[2 * i + 1] << 8);
  return p;
}

// Sets its own bit and field and leaves the others, so one slot can hold a name as mnemonic,
// directive and alias at once.
void IndexTable(std::vector<KeywordSlot>& index, const KeywordTable& t, uint8_t bit,
                KeywordValue KeywordSlot::*field) {
  auto add = [&](int words, const PackedName& p, const KeywordValue& v) {
    KeywordSlot& slot = SlotFor(index, IndexKey(words, p));
    slot.key = IndexKey(words, p);
    slot.in |= bit;
    slot.*field = v;
  };
  for (size_t i = 0; i < t.keys1.size(); ++i) add(1, FromOneWordKey(t.keys1[i]), t.values1[i]);
  for (size_t i = 0; i < t.keys2.size(); ++i) add(2, FromTwoWordKey(t.keys2[i]), t.values2[i]);
  for (size_t i = 0; i < t.keys3.size(); ++i) add(3, FromThreeWordKey(t.keys3[i]), t.values3[i]);
}

// One index over the mnemonics, the aliases and the directive tables given;
// of a name in two directive tables the later one's number counts.
std::vector<KeywordSlot> BuildIndex(const KeywordTable& mnemonics, const KeywordTable& aliases,
                                    const std::vector<KeywordTable>& directives) {
  size_t names = 0;
  auto count = [&names](const KeywordTable& t) {
    names += t.keys1.size() + t.keys2.size() + t.keys3.size();
  };
  count(mnemonics);
  count(aliases);
  for (const KeywordTable& t : directives) count(t);
  // Doubled from 16 to a power of two at least twice the names: 50 names give 128 slots. Names
  // found in several tables are counted each time, which only leaves more room.
  size_t size = 16;
  while (size < 2 * names) size *= 2;
  std::vector<KeywordSlot> index(size, KeywordSlot{});
  IndexTable(index, mnemonics, 1, &KeywordSlot::mnemonic);
  for (const KeywordTable& t : directives) IndexTable(index, t, 2, &KeywordSlot::directive);
  IndexTable(index, aliases, 4, &KeywordSlot::alias);
  return index;
}

// Each list gets a table of its own, so a name repeated across lists is no duplicate here. With
// kDirectives before kMotorolaDirectives, END ends up as 45, not 39.
KeywordTable DirectiveTable(std::span<const DirectiveDef> list) {
  KeywordTable t;
  for (const auto& d : list) AddDirective(t, d.name, d.number);
  Shrink(t);
  return t;
}

// All the lists share one table, so a name repeated between them is reported and its first entry
// kept.
KeywordTable AliasTable(std::initializer_list<std::span<const MnemonicDef>> lists) {
  KeywordTable t;
  for (std::span<const MnemonicDef> list : lists)
    for (const auto& m : list) AddMnemonic(t, m.name, m.opcodeBase, m.modeClass);
  Shrink(t);
  return t;
}

}  // namespace

KeyPosition FindOneWordKey(uint16_t key, const uint16_t* keys, int count) {
  return BinarySearch(key, keys, count, [](uint16_t a, uint16_t b) { return a < b; });
}

KeyPosition FindTwoWordKey(int32_t key, const int32_t* keys, int count) {
  return BinarySearch(key, keys, count, [](int32_t a, int32_t b) { return a < b; });
}

KeyPosition FindThreeWordKey(const Key3& key, const Key3* keys, int count) {
  return BinarySearch(key, keys, count, Less3);
}

void BuildKeywordTables() {
  kw = {};
  for (const auto& m : kMnemonics) AddMnemonic(kw.Mnemonics, m.name, m.opcodeBase, m.modeClass);
  Shrink(kw.Mnemonics);
  kw.Aliases = AliasTable({kAliases});
  kw.Directives = DirectiveTable(kDirectives);
  kw.Indexes.push_back(BuildIndex(kw.Mnemonics, kw.Aliases, {kw.Directives}));
  UseVocabulary(0);
}

// Returns the new vocabulary's number without selecting it. With withInt false the mnemonic INT is
// left out, and the word stays an identifier unless a given list defines it.
int AddVocabulary(std::initializer_list<std::span<const DirectiveDef>> directives,
                  std::initializer_list<std::span<const MnemonicDef>> aliases, bool withInt) {
  std::vector<KeywordTable> tables;
  for (std::span<const DirectiveDef> list : directives) tables.push_back(DirectiveTable(list));
  KeywordTable mnemonics;
  if (withInt) {
    mnemonics = kw.Mnemonics;
  } else {
    for (const auto& m : kMnemonics)
      if (std::strcmp(m.name, "INT") != 0)
        AddMnemonic(mnemonics, m.name, m.opcodeBase, m.modeClass);
  }
  kw.Indexes.push_back(BuildIndex(mnemonics, AliasTable(aliases), tables));
  return static_cast<int>(kw.Indexes.size()) - 1;
}

// The number must be one already built; it is not checked.
void UseVocabulary(int number) {
  const std::vector<KeywordSlot>& index = kw.Indexes[static_cast<size_t>(number)];
  kw.Slots = index.data();
  kw.SlotMask = index.size() - 1;
  kw.InUse = number;
}

// Gives a name a meaning in the vocabulary in use only; false when the name does not pack into one
// to three words.
bool AddKeywordAlias(int words, const PackedName& name, bool mnemonic, KeywordValue value) {
  if (words < 1 || words > 3) return false;
  std::vector<KeywordSlot>& index = kw.Indexes[static_cast<size_t>(kw.InUse)];
  size_t used = 0;
  for (const KeywordSlot& slot : index) used += slot.key != 0;
  // With 16 slots and 8 used, 2 * 9 exceeds 16 and the index doubles to 32. Each entry is placed
  // anew, since its slot depends on the mask.
  if (2 * (used + 1) > index.size()) {
    // Kept at most half full: the index grows as built.
    std::vector<KeywordSlot> larger(2 * index.size());
    for (const KeywordSlot& slot : index)
      if (slot.key) SlotFor(larger, slot.key) = slot;
    index.swap(larger);
  }
  const uint64_t key = IndexKey(words, name);
  KeywordSlot& slot = SlotFor(index, key);
  // Drops any earlier meaning. Otherwise a directive given the name of a mnemonic would stay
  // hidden, as ClassifyWord tests the mnemonic bit first.
  slot = KeywordSlot{};
  slot.key = key;
  slot.in = mnemonic ? 1 : 2;
  (mnemonic ? slot.mnemonic : slot.directive) = value;
  // Needed after growth: the swap left kw.Slots and kw.SlotMask describing the old buffer.
  UseVocabulary(kw.InUse);
  return true;
}

// Overwrites the current token with the name, cut to kMaxNameLength. TokIdentifier is set
// beforehand because ClassifyWord leaves the code alone when nothing matches.
void ClassifyName(std::string_view name) {
  WordBuffer& word = tok.CurrentIdentifier;
  word.length = static_cast<uint8_t>(std::min<size_t>(name.size(), kMaxNameLength));
  std::memcpy(word.text, name.data(), word.length);
  tok.TokenCode = TokIdentifier;
  tok.PackedLength = static_cast<uint8_t>(PackName(word.text, word.length, tok.Packed));
  ClassifyWord();
}

// Looks in any vocabulary without touching tok or the one in use. Aliases count even while
// AliasMnemonics is off, since the slot's bits are not tested.
bool IsOperationNameIn(int vocabulary, std::string_view name) {
  if (name.empty() || name.size() > 15) return false;
  PackedName p;
  int words = PackName(name.data(), static_cast<int>(name.size()), p);
  if (words < 1 || words > 3) return false;
  uint64_t key = IndexKey(words, p);
  std::vector<KeywordSlot>& index = kw.Indexes[static_cast<size_t>(vocabulary)];
  return SlotFor(index, key).key == key;
}

bool TakesAccumulatorField(std::string_view mnemonic) {
  // All three letters long: compared as one number each.
  if (mnemonic.size() != 3) return false;
  static constexpr std::string_view kNames[] = {
      "ADC", "ADD", "AND", "BIT", "CMP", "EOR", "LDA", "ORA", "SBC", "STA", "SUB", "ASL", "ASR",
      "CLR", "COM", "DEC", "INC", "LSR", "NEG", "ROL", "ROR", "TST", "PSH", "PUL", "LSL"};
  auto key = [](std::string_view n) {
    return static_cast<uint32_t>(static_cast<uint8_t>(n[0])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(n[1])) << 8 | static_cast<uint8_t>(n[2]);
  };
  // "ADC" becomes 0x414443. The comparison is exact, so lower case does not match.
  const uint32_t k = key(mnemonic);
  for (std::string_view n : kNames)
    if (key(n) == k) return true;
  return false;
}

// Mnemonics come first, then directives, then (when enabled) the aliases;
// mnemonics and aliases have at most two words.
void ClassifyWord() {
  // Words of other lengths are in no index, and the token keeps the code it had.
  if (tok.PackedLength < 1 || tok.PackedLength > 3) return;
  const uint64_t key = IndexKey(tok.PackedLength, tok.Packed);
  size_t i = IndexSlot(key, kw.SlotMask);
  while (kw.Slots[i].key != 0 && kw.Slots[i].key != key) i = (i + 1) & kw.SlotMask;
  const KeywordSlot& slot = kw.Slots[i];
  if (slot.key != key) return;
  if (slot.in & 1) {
    tok.TokenCode = TokMnemonic;
    kw.OpcodeBase = slot.mnemonic.a;
    kw.ModeClass = slot.mnemonic.b;
  } else if (slot.in & 2) {
    tok.TokenCode = TokDirective;
    kw.DirectiveNumber = slot.directive.a;
  } else if ((slot.in & 4) && (run.RunFlags & AliasMnemonics)) {
    // Reached only when the name is neither mnemonic nor directive here. Names added by
    // AddKeywordAlias carry bit 1 or 2 and so do not depend on the flag.
    tok.TokenCode = TokMnemonic;
    kw.OpcodeBase = slot.alias.a;
    kw.ModeClass = slot.alias.b;
  }
}

}  // namespace mc6800
