// Keyword tables and ClassifyWord: every mnemonic, alias and directive is
// found by its packed name; near misses and long names stay identifiers.
#include "asm/vocabulary/keywords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "asm/vocabulary/directives.h"
#include "asm/vocabulary/opcode_table.h"
#include "core/run_state.h"
#include "source/scanner.h"
#include "source/token.h"

namespace mc6800 {
namespace {

// The mnemonics of the MC6800, one- and two-word names.
const char* const kMnemonicNames[] = {
    "ABA",  "ASL",  "ASR",  "BCC",  "BCS",  "BEQ",  "BGE",  "BGT",  "BHI",  "BLE",  "BLS",  "BLT",
    "BMI",  "BNE",  "BPL",  "BRA",  "BSR",  "BVC",  "BVS",  "CBA",  "CLC",  "CLI",  "CLR",  "CLV",
    "COM",  "CPX",  "DAA",  "DEC",  "DES",  "DEX",  "INC",  "INS",  "INX",  "JMP",  "JSR",  "LDS",
    "LDX",  "LSR",  "NEG",  "NOP",  "ROL",  "ROR",  "RTI",  "RTS",  "SBA",  "SEC",  "SEI",  "SEV",
    "STS",  "STX",  "SWI",  "TAB",  "TAP",  "TBA",  "TPA",  "TST",  "TSX",  "TXS",  "WAI",  "INT",
    "ADCA", "ADCB", "ADDA", "ADDB", "ANDA", "ANDB", "ASLA", "ASLB", "ASRA", "ASRB", "BITA", "BITB",
    "CLRA", "CLRB", "CMPA", "CMPB", "COMA", "COMB", "DECA", "DECB", "EORA", "EORB", "INCA", "INCB",
    "LDAA", "LDAB", "LSRA", "LSRB", "NEGA", "NEGB", "ORAA", "ORAB", "PSHA", "PSHB", "PULA", "PULB",
    "ROLA", "ROLB", "RORA", "RORB", "SBCA", "SBCB", "STAA", "STAB", "SUBA", "SUBB", "TSTA", "TSTB",
};
// Five rows of twelve three-letter names and four rows of twelve four-letter names give 60 + 48 =
// 108, the same split that the table sizes are checked against further down.
static_assert(sizeof(kMnemonicNames) / sizeof(kMnemonicNames[0]) == 108);

struct AliasCase {
  const char* alias;
  const char* mnemonic;
};
// Twelve three-letter aliases and two four-letter ones. Each pairs with the mnemonic whose opcode
// base and mode class it must share.
const AliasCase kAliasCases[] = {
    {"CPA", "CMPA"}, {"CPB", "CMPB"}, {"LDA", "LDAA"},  {"LDB", "LDAB"},  {"ORA", "ORAA"},
    {"ORB", "ORAB"}, {"PHA", "PSHA"}, {"PHB", "PSHB"},  {"PLA", "PULA"},  {"PLB", "PULB"},
    {"STA", "STAA"}, {"STB", "STAB"}, {"XORA", "EORA"}, {"XORB", "EORB"},
};

struct DirectiveCase {
  const char* name;
  int number;
};
// The numbers have gaps (9, 22, 24 to 26 and 31 do not occur), so a number is not an index into
// this table.
const DirectiveCase kDirectiveCases[] = {
    {"DEFINE", 0}, {"UNDEF", 1}, {"IFDEF", 2}, {"IFNDEF", 3},   {"IF", 4},        {"ELSE", 5},
    {"ENDIF", 6},  {"EQU", 7},   {"ERROR", 8}, {"INCLUDE", 10}, {"ORG", 11},      {"RADIX", 12},
    {"DB", 13},    {"LSB", 14},  {"MSB", 15},  {"DW", 16},      {"DWP", 17},      {"DWN", 18},
    {"DD", 19},    {"DDP", 20},  {"DDN", 21},  {"DS", 23},      {"CHECKSUM", 27}, {"LIST", 28},
    {"TRUNC", 29}, {"PROC", 30}, {"ENDP", 32}, {"SECTION", 33}, {"ENDS", 34},     {"CMD", 35},
    {"PGM", 36},   {"OBJ", 37},  {"BIN", 38},  {"END", 39},
};
static_assert(sizeof(kDirectiveCases) / sizeof(kDirectiveCases[0]) == 34);

// Searches by plain text, so the expected values do not depend on the packed keys under test. An
// unknown name gives null, which the caller must check before it reads the entry.
const MnemonicDef* FindDef(const char* name) {
  for (const MnemonicDef& m : kMnemonics)
    if (std::strcmp(m.name, name) == 0) return &m;
  return nullptr;
}

class KeywordTest : public ::testing::Test {
 protected:
  // Clearing run wipes its flags, so the alias flag has to be set after that. If building the
  // tables reports an error, the ASSERT keeps the test body from running.
  void SetUp() override {
    run = {};
    run.RunFlags |= AliasMnemonics;
    tok = {};
    BuildKeywordTables();
    ASSERT_EQ(run.ErrorCount, 0);
  }

  // Reads the text as the token reader does (the scanner folds it to
  // capitals into the current identifier), packs it and classifies it.
  int Classify(const std::string& text) {
    ScanState s;
    // The scanner writes the folded word straight into the shared tok, where PackName picks it up
    // below. Classify therefore leaves its result in the globals tok and kw, and the next call
    // overwrites it.
    s.WordText = &tok.CurrentIdentifier;
    s.WordMax = 15;
    s.ScanOptions = 0x94;
    s.Text = reinterpret_cast<const uint8_t*>(text.data());
    s.Fill = static_cast<int>(text.size());
    s.ClassTable = kSourceClassTable;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns int.
    EXPECT_EQ(ScanToken(s), ScanWordA) << text;
    tok.PackedLength = static_cast<uint8_t>(
        PackName(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length, tok.Packed));
    tok.TokenCode = TokIdentifier;
    // Marker values: a field that still holds 0xEE afterwards was not written by ClassifyWord, and
    // nothing from an earlier call can pass as a fresh result. No directive in the table above has
    // this number.
    kw.OpcodeBase = kw.ModeClass = kw.DirectiveNumber = 0xEE;
    ClassifyWord();
    return tok.TokenCode;
  }
};

// Compares the lookup with kMnemonics itself, so it proves that packing and searching reach the
// right entry, not that the entry's values are correct.
TEST_F(KeywordTest, EveryMnemonicIsToken4WithItsValues) {
  for (const char* name : kMnemonicNames) {
    SCOPED_TRACE(name);
    const MnemonicDef* def = FindDef(name);
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(Classify(name), TokMnemonic);
    EXPECT_EQ(kw.OpcodeBase, def->opcodeBase);
    EXPECT_EQ(kw.ModeClass, def->modeClass);
  }
}

// Literal values, independent of kMnemonics, so a changed table entry shows up here even though
// the test above would still pass.
TEST_F(KeywordTest, SomeMnemonicValuesByHand) {
  struct {
    const char* name;
    int opcodeBase, modeClass;
  } cases[] = {{"ABA", 0x1B, 0x00},  {"BRA", 0x20, 0x20},  {"JSR", 0x8D, 0x03},
               {"STAA", 0x87, 0x07}, {"LDAA", 0x86, 0x0F}, {"LDX", 0xCE, 0x17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Classify(c.name), TokMnemonic);
    EXPECT_EQ(kw.OpcodeBase, c.opcodeBase);
    EXPECT_EQ(kw.ModeClass, c.modeClass);
  }
}

TEST_F(KeywordTest, EveryAliasGivesItsMnemonicsValues) {
  for (const AliasCase& c : kAliasCases) {
    SCOPED_TRACE(c.alias);
    ASSERT_EQ(Classify(c.mnemonic), TokMnemonic);
    // Copied before the second Classify, which resets and refills the same kw fields. Without the
    // copies the alias would be compared with itself.
    const uint8_t base = kw.OpcodeBase, mode = kw.ModeClass;
    ASSERT_EQ(Classify(c.alias), TokMnemonic);
    EXPECT_EQ(kw.OpcodeBase, base);
    EXPECT_EQ(kw.ModeClass, mode);
  }
}

TEST_F(KeywordTest, AliasesNeedTheAliasFlag) {
  // SetUp has already built the tables with the flag on, so this also shows that the flag counts
  // when a word is classified, not just when the tables are built.
  run.RunFlags &= ~AliasMnemonics;
  // One alias for each key size: LDA packs into one word, XORB into two.
  for (const char* alias : {"LDA", "XORB"}) {
    SCOPED_TRACE(alias);
    EXPECT_EQ(Classify(alias), TokIdentifier);
  }
  EXPECT_EQ(Classify("LDAA"), TokMnemonic);  // the real mnemonics still are
}

TEST_F(KeywordTest, EveryDirectiveIsToken6WithItsNumber) {
  for (const DirectiveCase& c : kDirectiveCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Classify(c.name), TokDirective);
    EXPECT_EQ(kw.DirectiveNumber, c.number);
  }
}

TEST_F(KeywordTest, CaseDoesNotMatterOnceFolded) {
  const DirectiveCase cases[] = {
      {"DB", 13}, {"db", 13}, {"Db", 13}, {"radix", 12}, {"Include", 10}};
  for (const DirectiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Classify(c.name), TokDirective);
    EXPECT_EQ(kw.DirectiveNumber, c.number);
  }
  // Folding and alias lookup together: lda becomes LDA, which stands for LDAA with opcode base
  // 0x86.
  ASSERT_EQ(Classify("lda"), TokMnemonic);
  EXPECT_EQ(kw.OpcodeBase, 0x86);
}

// A packed word holds up to three letters, so the names cover every length from one word to five.
// Names of four or five words matter because a key is built from at most three, and a match on
// part of the name would be wrong.
TEST_F(KeywordTest, NearMissesAndLongNamesStayIdentifiers) {
  const char* names[] = {
      "CHECKSUMS",        // three words, one letter more than CHECKSUM
      "INCLUDEX",         // three words
      "SECTIONS",         // three words
      "LDAAB",            // two words, not a mnemonic
      "LD",               // one word, a prefix of mnemonics
      "X",                // register name, not a keyword
      "DEFIN",            // a prefix of a directive
      "ENDIFX",           // two words
      "INCLUDEINCLUDE",   // five words
      "CHECKSUMXY",       // four words
      "LDAA_LDAA_LDAA_",  // fifteen characters
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Classify(name), TokIdentifier);
    // Both markers must survive: a rejected word may not leave half a result behind.
    EXPECT_EQ(kw.DirectiveNumber, 0xEE);
    EXPECT_EQ(kw.OpcodeBase, 0xEE);
  }
}

TEST_F(KeywordTest, TablesHoldExactlyTheirKeywords) {
  // The key size follows from the name length: up to three letters go to keys1, four to six to
  // keys2, seven to nine to keys3. All mnemonics have three or four letters, hence the empty
  // keys3.
  EXPECT_EQ(kw.Mnemonics.keys1.size(), 60u);
  EXPECT_EQ(kw.Mnemonics.keys2.size(), 48u);
  EXPECT_TRUE(kw.Mnemonics.keys3.empty());
  EXPECT_EQ(kw.Aliases.keys1.size(), 12u);
  EXPECT_EQ(kw.Aliases.keys2.size(), 2u);
  // The design's 34 and MACRO, ENDM, MEXIT (and EXITM), REPT, ENDR.
  EXPECT_EQ(kw.Directives.keys1.size() + kw.Directives.keys2.size() + kw.Directives.keys3.size(),
            40u);
  EXPECT_EQ(kw.Directives.keys3.size(), 3u);  // INCLUDE, CHECKSUM, SECTION
}

// Names sit at the end of the packed words: w[4] alone is the one-word key, w[3] and w[4] form the
// two-word key, and w[2] to w[4] the three-word key.
TEST(KeywordKeys, KeysAreBuiltFromTheLastWords) {
  PackedName p;
  p.w[2] = 0x1234;
  p.w[3] = 0x5678;
  p.w[4] = 0x9ABC;
  EXPECT_EQ(OneWordKey(p), 0x9ABC);
  // w5 is the high half, compared as a signed 32-bit number.
  EXPECT_EQ(TwoWordKey(p), static_cast<int32_t>(0x9ABC5678u));
  const Key3 k = ThreeWordKey(p);
  // The words follow in order from w[2], each with its low byte first, so 0x1234 gives 34 12.
  const uint8_t expected[6] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A};
  EXPECT_EQ(std::memcmp(k.bytes, expected, 6), 0);
}

TEST(KeywordSearch, BinarySearchGivesPresenceOrInsertionPoint) {
  // The 0xFFFF entry shows that one-word keys compare unsigned; as a signed number it would be -1
  // and belong in front. The missing key 25 gives index 2, where it would go between 20 and 30.
  const uint16_t keys1[] = {10, 20, 30, 0xFFFF};
  struct {
    uint16_t key;
    bool found;
    int index;
  } cases1[] = {{5, false, 0}, {10, true, 0},  {20, true, 1},    {25, false, 2},
                {30, true, 2}, {40, false, 3}, {0xFFFF, true, 3}};
  for (const auto& c : cases1) {
    SCOPED_TRACE(c.key);
    KeyPosition pos = FindOneWordKey(c.key, keys1, 4);
    EXPECT_EQ(pos.found, c.found);
    EXPECT_EQ(pos.index, c.index);
  }
  // With a count of 0 the answer is not found at index 0, even though the array behind it does
  // hold 10.
  EXPECT_FALSE(FindOneWordKey(10, keys1, 0).found);
  EXPECT_EQ(FindOneWordKey(10, keys1, 0).index, 0);

  // Two-word keys order as signed numbers: a negative key comes first.
  const int32_t keys2[] = {INT32_MIN, -5, 0, 7};
  EXPECT_EQ(FindTwoWordKey(-5, keys2, 4).index, 1);
  EXPECT_TRUE(FindTwoWordKey(INT32_MIN, keys2, 4).found);
  EXPECT_FALSE(FindTwoWordKey(-4, keys2, 4).found);
  EXPECT_EQ(FindTwoWordKey(-4, keys2, 4).index, 2);
  // A key above all others gives the count itself, one past the last entry, so an index is usable
  // for reading only when found is true.
  EXPECT_EQ(FindTwoWordKey(8, keys2, 4).index, 4);

  // Three-word keys order byte by byte, unsigned.
  const Key3 keys3[] = {{{0, 0, 0, 0, 0, 1}}, {{0, 0x80, 0, 0, 0, 0}}, {{0xFF, 0, 0, 0, 0, 0}}};
  KeyPosition p3 = FindThreeWordKey(Key3{{0, 0x80, 0, 0, 0, 0}}, keys3, 3);
  EXPECT_TRUE(p3.found);
  EXPECT_EQ(p3.index, 1);
  // The first byte decides: 0x7F lies above 0 and below 0xFF, so the key belongs at index 2
  // whatever its other bytes are. Signed bytes would put 0xFF, as -1, before both.
  p3 = FindThreeWordKey(Key3{{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, keys3, 3);
  EXPECT_FALSE(p3.found);
  EXPECT_EQ(p3.index, 2);
}

}  // namespace
}  // namespace mc6800
