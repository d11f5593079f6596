/*
 * Builds sorted keyword tables and classifies the current token against them. A name is packed
 * three characters to a word, and its word count chooses one of three key arrays, each with a
 * values array in the same order. BuildKeywordTables fills them by sorted insertion and must run
 * before ClassifyWord, which searches them by the same key functions and leaves its result in tok
 * and kw.
 */
#include "source/keywords.h"

#include <cstring>

#include "asm/opcode_table.h"
#include "diag/msg.h"
#include "diag/report.h"
#include "driver/run_state.h"
#include "source/directives.h"
#include "source/token.h"

namespace mc6800 {

KeywordState kw;

// PackName fills the words from the last slot down, so a short name's only word is w[4]. "ABA"
// gives 10 * 1600 + 11 * 40 + 10 = 16450.
uint16_t OneWordKey(const PackedName& p) { return p.w[4]; }

// The name's end is in the high half: "LDAA" has "DAA" (16413) in w[4] and the filled-up "L"
// (35199) in w[3]. A last character from L on sets the top bit and makes the key negative, which
// does no harm while insertion and search both compare signed values.
int32_t TwoWordKey(const PackedName& p) {
  return static_cast<int32_t>((static_cast<uint32_t>(p.w[4]) << 16) | p.w[3]);
}

// Stores w[2] to w[4] low byte first, whatever the machine's byte order, so that Less3 can compare
// plain bytes. The resulting order is not alphabetical; it only has to be the same for building
// and searching.
Key3 ThreeWordKey(const PackedName& p) {
  Key3 k;
  for (int i = 0; i < 3; ++i) {
    k.bytes[2 * i] = static_cast<uint8_t>(p.w[2 + i] & 0xFF);
    k.bytes[2 * i + 1] = static_cast<uint8_t>(p.w[2 + i] >> 8);
  }
  return k;
}

namespace {

// Finds the first key not less than the one sought, which is also where a missing key must be
// inserted. In {10, 20, 30}, 20 gives {true, 1} and 25 gives {false, 2}; 40 gives index 3, which
// equals count, so keys[3] is not read.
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

bool Less3(const Key3& a, const Key3& b) { return std::memcmp(a.bytes, b.bytes, 6) < 0; }

// The position must come from a search of these same keys, with no insertion since. Key and value
// go in at one index, which keeps the two arrays parallel; a duplicate changes nothing, so the
// first entry stays.
template <typename K>
bool Insert(std::vector<K>& keys, std::vector<KeywordValue>& values, const K& key,
            KeywordValue value, KeyPosition pos) {
  if (pos.found) return false;
  keys.insert(keys.begin() + pos.index, key);
  values.insert(values.begin() + pos.index, value);
  return true;
}

// PackName does not fold case: a small letter would pack as 36, the digit of '_'. Table names
// therefore have to be in capitals.
PackedName Pack(const char* name, int& words) {
  PackedName p;
  words = PackName(name, static_cast<int>(std::strlen(name)), p);
  return p;
}

// A mnemonic may take at most two words, that is six characters; ClassifyWord relies on this and
// skips the mnemonic tables for three-word names.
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

// Meant for a finished table, since the arrays may move and pointers from an earlier Lookup would
// then dangle.
void Shrink(KeywordTable& t) {
  t.keys1.shrink_to_fit();
  t.keys2.shrink_to_fit();
  t.keys3.shrink_to_fit();
  t.values1.shrink_to_fit();
  t.values2.shrink_to_fit();
  t.values3.shrink_to_fit();
}

// Looks the current identifier up in one table by its word count.
const KeywordValue* Lookup(const KeywordTable& t) {
  const PackedName& p = tok.Packed;
  KeyPosition pos{false, 0};
  switch (tok.PackedLength) {
    case 1:
      pos = FindOneWordKey(OneWordKey(p), t.keys1.data(), t.keys1.size());
      return pos.found ? &t.values1[pos.index] : nullptr;
    case 2:
      pos = FindTwoWordKey(TwoWordKey(p), t.keys2.data(), t.keys2.size());
      return pos.found ? &t.values2[pos.index] : nullptr;
    case 3:
      pos = FindThreeWordKey(ThreeWordKey(p), t.keys3.data(), t.keys3.size());
      return pos.found ? &t.values3[pos.index] : nullptr;
    default:
      return nullptr;
  }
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

// Duplicates are detected only within one table. A name that stands in two of them is settled by
// the search order in ClassifyWord.
void BuildKeywordTables() {
  kw = {};
  for (const auto& m : kMnemonics) AddMnemonic(kw.Mnemonics, m.name, m.opcodeBase, m.modeClass);
  Shrink(kw.Mnemonics);
  for (const auto& m : kAliases) AddMnemonic(kw.Aliases, m.name, m.opcodeBase, m.modeClass);
  Shrink(kw.Aliases);
  for (const auto& d : kDirectives) AddDirective(kw.Directives, d.name, d.number);
  Shrink(kw.Directives);
}

// Mnemonics come first, then directives, then aliases, so an alias cannot hide a name from the
// other two tables. A word found nowhere keeps the token code it came with, and the kw fields are
// then left over from an earlier word.
void ClassifyWord() {
  if (tok.PackedLength < 1 || tok.PackedLength > 3) return;
  if (tok.PackedLength <= 2) {
    if (const KeywordValue* v = Lookup(kw.Mnemonics)) {
      tok.TokenCode = TokMnemonic;
      kw.OpcodeBase = v->a;
      kw.ModeClass = v->b;
      return;
    }
  }
  if (const KeywordValue* v = Lookup(kw.Directives)) {
    tok.TokenCode = TokDirective;
    kw.DirectiveNumber = v->a;
    return;
  }
  if (tok.PackedLength <= 2 && (run.RunFlags & AliasMnemonics)) {
    if (const KeywordValue* v = Lookup(kw.Aliases)) {
      tok.TokenCode = TokMnemonic;
      kw.OpcodeBase = v->a;
      kw.ModeClass = v->b;
    }
  }
}

}  // namespace mc6800
