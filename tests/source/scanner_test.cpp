// The character scanner over small windows: first with the assembler's own
// configuration, then with keyword lists and hand-made class tables, and the
// byte-run helpers.
#include "source/scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mc6800 {
namespace {

// A scanner over a private copy of the text, configured as the assembler
// configures its own: source class table, options 0x94, words of up to 15.
class ScannerTest : public ::testing::Test {
 protected:
  // Resets the whole scan state, so scanning restarts at the first byte with default keyword
  // lists. A test that wants other options or keywords must set them after this call. Fill is the
  // byte count and no closing NUL is stored, so the scanner has to stop by Fill alone.
  void Use(const std::string& text, const uint8_t* classTable = kSourceClassTable) {
    bytes_.assign(text.begin(), text.end());
    s_ = {};
    s_.WordText = &word_;
    s_.WordMax = 15;
    s_.ScanOptions = 0x94;
    s_.Text = bytes_.data();
    s_.Fill = static_cast<int>(bytes_.size());
    s_.ClassTable = classTable;
  }
  std::string Word() const { return std::string(word_.text, word_.length); }
  // The flag shares ScanOptions with the configuration bits, so assigning ScanOptions as a whole
  // also clears it.
  bool ReachedFill() const { return (s_.ScanOptions & ScanReachedFill) != 0; }

  // s_ keeps raw pointers into bytes_ and word_. A further Use may move the bytes, which is why it
  // also sets Text again.
  std::vector<uint8_t> bytes_;
  WordBuffer word_;
  ScanState s_;
};

// Blanks with no token after them are consumed: for " " the scan ends with TokenStart and Pos both
// at 1, equal to Fill. Form feed and tab count as blanks here.
TEST_F(ScannerTest, EmptyOrBlankWindowIsEndOfText) {
  for (const char* text : {"", " ", " \t\f  "}) {
    SCOPED_TRACE(testing::Message() << "text of " << std::strlen(text) << " bytes");
    Use(text);
    EXPECT_EQ(ScanToken(s_), ScanEndOfText);
    EXPECT_EQ(s_.TokenStart, s_.Fill);
    EXPECT_EQ(s_.Pos, s_.Fill);
    EXPECT_TRUE(ReachedFill());
  }
}

// One scan per row, from the start of the text.
struct FirstScanCase {
  const char* name;
  const char* text;
  ScanKind kind;
  // Offset of the token's first byte after skipped blanks; pos is one past its last byte. "  Loop1
  // " gives 2 and 7, with the closing blank left unread.
  int tokenStart;
  int pos;
  const char* word;  // the gathered word for kinds 3 and 5, else nullptr
  bool reachedFill;
};

class ScannerFirstScanTest : public ScannerTest,
                             public ::testing::WithParamInterface<FirstScanCase> {};

TEST_P(ScannerFirstScanTest, ScansOneToken) {
  const FirstScanCase& c = GetParam();
  Use(c.text);
  EXPECT_EQ(ScanToken(s_), c.kind);
  EXPECT_EQ(s_.TokenStart, c.tokenStart);
  EXPECT_EQ(s_.Pos, c.pos);
  if (c.word) {
    EXPECT_EQ(Word(), c.word);
  }
  EXPECT_EQ(ReachedFill(), c.reachedFill);
  EXPECT_EQ(s_.KeywordIndex, 0);
}

// WordOf20KeepsFirst15 shows that WordMax limits what is stored, not what is consumed: Pos reaches
// 20 while 15 characters are kept. The "+" at offset 20 lies before Fill, 21, so that row expects
// no fill flag. A token whose end equals Fill sets the flag even when it is a single byte.
INSTANTIATE_TEST_SUITE_P(
    Scanner, ScannerFirstScanTest,
    ::testing::Values(
        FirstScanCase{"WordFoldedToCapitals", "abc_9x", ScanWordA, 0, 6, "ABC_9X", true},
        FirstScanCase{"WordFollowedByBlank", "  Loop1 ", ScanWordA, 2, 7, "LOOP1", false},
        FirstScanCase{"UnderscoreStartsWord", "_x,", ScanWordA, 0, 2, "_X", false},
        FirstScanCase{"WordOf20KeepsFirst15", "abcdefghijklmnopqrst+", ScanWordA, 0, 20,
                      "ABCDEFGHIJKLMNO", false},
        FirstScanCase{"DigitIsSingleByte", "9x", ScanSingleByte, 0, 1, nullptr, false},
        FirstScanCase{"PunctuationAfterTab", "\t,", ScanSingleByte, 1, 2, nullptr, true},
        FirstScanCase{"CarriageReturnIsSingleByte", "\r", ScanSingleByte, 0, 1, nullptr, true},
        FirstScanCase{"LineFeedIsSingleByteNotBlank", "\nA", ScanSingleByte, 0, 1, nullptr, false},
        FirstScanCase{"EndOfFileMarkIsSingleByte", "\x1a", ScanSingleByte, 0, 1, nullptr, true},
        FirstScanCase{"QuestionMarkUnclassified", "?A", ScanUnclassified, 0, 1, nullptr, false},
        FirstScanCase{"AtSignUnclassified", " @", ScanUnclassified, 1, 2, nullptr, true},
        FirstScanCase{"GraveAccentUnclassified", "`", ScanUnclassified, 0, 1, nullptr, true},
        FirstScanCase{"HighByteUnclassified", "\xc8Z", ScanUnclassified, 0, 1, nullptr, false},
        FirstScanCase{"HighByteIsNotBlank", "\xa0Z", ScanUnclassified, 0, 1, nullptr, false}),
    [](const auto& test) { return std::string(test.param.name); });

// A digit can continue a word, as in "abc_9x", but cannot start one, so the "9" comes out alone
// and the word begins at offset 1.
TEST_F(ScannerTest, DigitThenWordScanAsTwoTokens) {
  Use("9x");
  EXPECT_EQ(ScanToken(s_), ScanSingleByte);
  EXPECT_EQ(s_.Text[s_.TokenStart], '9');
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_EQ(s_.TokenStart, 1);
  EXPECT_EQ(Word(), "X");
  EXPECT_TRUE(ReachedFill());
  EXPECT_EQ(ScanToken(s_), ScanEndOfText);
}

TEST_F(ScannerTest, UnclassifiedBytesAreConsumedOneAtATime) {
  Use("?@\xc8");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ScanToken(s_), ScanUnclassified) << "byte " << i;
    EXPECT_EQ(s_.TokenStart, i);
    EXPECT_EQ(s_.Pos, i + 1);
  }
  EXPECT_EQ(ScanToken(s_), ScanEndOfText);
}

// The word ends at 1, below the Fill of 2, so the flag is off; the "+" then ends at 2 and turns it
// on.
TEST_F(ScannerTest, ReachedFillIsClearedOnceATokenBeginsBeforeTheEnd) {
  Use("A+");
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_FALSE(ReachedFill());
  EXPECT_EQ(ScanToken(s_), ScanSingleByte);  // "+" ends at Fill
  EXPECT_TRUE(ReachedFill());
}

TEST_F(ScannerTest, WordWithoutWordTextIsStillConsumedWhole) {
  Use("longword ");
  s_.WordText = nullptr;
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_EQ(s_.Pos, 8);
  EXPECT_EQ(word_.length, 0);  // nothing written into the caller's buffer
}

TEST_F(ScannerTest, HighBytesAreLookedUpWithoutOption80) {
  // A 256-entry table in which byte 200 is white space.
  uint8_t table[256] = {};
  table[200] = ClassSpace;
  table['A'] = ClassWordAStart | ClassWordACont;
  // The literal is split because "A" is a hex digit and would otherwise be taken into the \xc8
  // escape.
  Use("\xc8"
      "A",
      table);
  // 0x94 without bit 0x80. This has to follow Use, which puts 0x94 back. With the bit clear, byte
  // 200 is looked up and skipped as white space, so the word starts at 1.
  s_.ScanOptions = 0x14;
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_EQ(s_.TokenStart, 1);

  Use("\xc8"
      "A",
      table);  // options 0x94: the byte is unclassified
  EXPECT_EQ(ScanToken(s_), ScanUnclassified);
  EXPECT_EQ(s_.TokenStart, 0);
}

// "A" carries just the kind-A bits in this table, so the word "#12" stops before it at offset 4.
// The starting "#" belongs to the gathered word.
TEST_F(ScannerTest, WordsOfKindBUseTheirOwnContinuationBit) {
  uint8_t table[128] = {};
  table[' '] = ClassSpace;
  table['#'] = ClassWordBStart;
  for (int c = '0'; c <= '9'; ++c) table[c] = ClassWordBCont;
  table['A'] = ClassWordAStart | ClassWordACont;  // no kind-B continuation
  Use(" #12A", table);
  EXPECT_EQ(ScanToken(s_), ScanWordB);
  EXPECT_EQ(s_.TokenStart, 1);
  EXPECT_EQ(s_.Pos, 4);
  EXPECT_EQ(Word(), "#12");

  // A keyword list is a run of entries, each a length byte and its characters, closed by a 0
  // length. Entries are numbered from 1, so "#12" is keyword 2.
  static const uint8_t kHashKeywords[] = {2, '#', '1', 3, '#', '1', '2', 0};
  Use(" #12A", table);
  s_.KeywordsB = kHashKeywords;
  EXPECT_EQ(ScanToken(s_), ScanKeywordB);
  EXPECT_EQ(s_.KeywordIndex, 2);
}

// Keywords "LD" and "LDA" (numbers 1 and 2), in capitals as option 0x04 needs.
const uint8_t kLoadKeywords[] = {2, 'L', 'D', 3, 'L', 'D', 'A', 0};

struct WordKeywordCase {
  const char* text;
  ScanKind kind;
  uint16_t keywordIndex;
};

// "LDAB" begins with both keywords and "XLD" ends with one, yet both stay plain words: the
// comparison is made with the complete word.
TEST_F(ScannerTest, WordKeywordsMatchOnlyAWholeWord) {
  const WordKeywordCase cases[] = {
      {"LD", ScanKeywordA, 1}, {"LDA", ScanKeywordA, 2}, {"lda ", ScanKeywordA, 2},
      {"LDAB", ScanWordA, 0},  {"L", ScanWordA, 0},      {"XLD", ScanWordA, 0},
  };
  for (const WordKeywordCase& c : cases) {
    SCOPED_TRACE(c.text);
    Use(c.text);
    s_.KeywordsA = kLoadKeywords;
    // A stale value, so that a 0 afterwards proves the scanner cleared the index itself when no
    // keyword matched.
    s_.KeywordIndex = 99;
    EXPECT_EQ(ScanToken(s_), c.kind);
    EXPECT_EQ(s_.KeywordIndex, c.keywordIndex);
  }
}

// The gathered word is "LDA", equal to keyword 2, and still there is no match. Without bit 0x04
// the comparison therefore goes by the text's own small letters, not by the folded word.
TEST_F(ScannerTest, KeywordMatchingWithoutFoldingIsCaseExact) {
  Use("lda");
  s_.KeywordsA = kLoadKeywords;
  s_.ScanOptions = 0x90;  // words folded, keyword matching not
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_EQ(Word(), "LDA");
}

TEST_F(ScannerTest, AmongEqualLengthsTheFirstKeywordWins) {
  static const uint8_t kTwice[] = {2, 'O', 'N', 2, 'O', 'N', 0};
  Use("on");
  s_.KeywordsA = kTwice;
  EXPECT_EQ(ScanToken(s_), ScanKeywordA);
  EXPECT_EQ(s_.KeywordIndex, 1);
}

// The source table with "L" also starting a keyword symbol and the capitals
// continuing one.
struct SymbolTable {
  uint8_t t[128];
  // The bits are added to a copy and the word bits stay in place, so a letter that begins no
  // matching symbol can still begin a word.
  SymbolTable() {
    std::memcpy(t, kSourceClassTable, sizeof t);
    t['L'] |= ClassSymbolStart;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] |= ClassSymbolCont;
  }
};

// Both "LD" and "LDA" match here; the longer one wins and Pos stops at 3. Unlike a word keyword, a
// symbol keyword need not end where the word ends, so "B" is left for the next scan.
TEST_F(ScannerTest, SymbolKeywordTakesTheLongestMatchAndStopsAfterIt) {
  SymbolTable table;
  Use("LDAB", table.t);
  s_.SymbolKeywords = kLoadKeywords;
  EXPECT_EQ(ScanToken(s_), ScanKeywordSymbol);
  EXPECT_EQ(s_.KeywordIndex, 2);
  EXPECT_EQ(s_.TokenStart, 0);
  EXPECT_EQ(s_.Pos, 3);
  EXPECT_FALSE(ReachedFill());
  EXPECT_EQ(ScanToken(s_), ScanWordA);  // the rest, "B"
  EXPECT_EQ(Word(), "B");
}

TEST_F(ScannerTest, SymbolKeywordEndingAtFillSetsReachedFill) {
  SymbolTable table;
  Use(" LD", table.t);
  s_.SymbolKeywords = kLoadKeywords;
  EXPECT_EQ(ScanToken(s_), ScanKeywordSymbol);
  EXPECT_EQ(s_.KeywordIndex, 1);
  EXPECT_EQ(s_.Pos, 3);
  EXPECT_TRUE(ReachedFill());
}

// "L" may start a symbol, but no keyword fits "LXY". The scan must then take the word from the
// same "L", so TokenStart stays 0.
TEST_F(ScannerTest, UnmatchedSymbolFallsBackToTheWord) {
  SymbolTable table;
  Use("LXY ", table.t);
  s_.SymbolKeywords = kLoadKeywords;
  EXPECT_EQ(ScanToken(s_), ScanWordA);
  EXPECT_EQ(s_.TokenStart, 0);
  EXPECT_EQ(s_.Pos, 3);
  EXPECT_EQ(Word(), "LXY");
  EXPECT_EQ(s_.KeywordIndex, 0);
}

// The assembler's configuration takes a shortcut through the scanner; a
// copy of the source table at another address takes the general path. Both
// must cut every text into the same tokens, words and fill flags.
TEST(ScannerPaths, SourceShortcutScansAsTheGeneralPath) {
  // The copy has 128 entries while the texts hold bytes up to 0xFF, so the scan options must keep
  // high bytes from being used as an index.
  static uint8_t copy[128];
  std::memcpy(copy, kSourceClassTable, sizeof copy);
  std::vector<std::string> texts = {
      "LOOP\tLDAA\t#$1F ; count\r\n",
      "  lda_b,x\x1a",
      "\xc8\xe9Word9 \x80",
      "A\fB\tC  ",
      "thisnameislongerthanfifteen+1",
      "",
      "\t\t",
      "x=>y<=z<>w|~{}`@?",
  };
  // A fixed seed gives the same 300 texts on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (int n = 0; n < 300; ++n) {
    std::string t;
    int length = static_cast<int>(seed % 40);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Mostly letters, digits and blanks, some of every other byte.
      const char common[] = "AZaz09_ \t;$#,";
      // The minus 1 leaves out the array's closing NUL, giving 13 characters to choose from.
      t += (seed >> 16) % 4 ? common[(seed >> 8) % (sizeof common - 1)]
                            : static_cast<char>((seed >> 20) & 0xFF);
    }
    texts.push_back(t);
    // Needed for a text of length 0: the inner loop would not advance the seed then, and each
    // later text would be empty too.
    seed = seed * 1103515245u + 12345u;
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::vector<uint8_t> bytes(text.begin(), text.end());
    WordBuffer fastWord, generalWord;
    ScanState fast, general;
    for (ScanState* s : {&fast, &general}) {
      s->WordMax = 15;
      s->ScanOptions = kSourceScanOptions;
      s->Text = bytes.data();
      s->Fill = static_cast<int>(bytes.size());
    }
    fast.WordText = &fastWord;
    general.WordText = &generalWord;
    fast.ClassTable = kSourceClassTable;
    general.ClassTable = copy;
    // The texts are shorter than 50 bytes and a token takes at least one, so 50 steps reach the
    // end of text; the bound stops a scanner that fails to advance.
    for (int step = 0; step < 50; ++step) {
      ScanKind a = ScanToken(fast);
      ScanKind b = ScanToken(general);
      // An assertion, not an expectation: once the two states differ, later steps would compare
      // unrelated tokens.
      ASSERT_EQ(a, b) << "step " << step;
      ASSERT_EQ(fast.Pos, general.Pos);
      ASSERT_EQ(fast.TokenStart, general.TokenStart);
      ASSERT_EQ(fast.ScanOptions, general.ScanOptions);
      ASSERT_EQ(fast.KeywordIndex, general.KeywordIndex);
      if (a == ScanWordA) {
        ASSERT_EQ(std::string(fastWord.text, fastWord.length),
                  std::string(generalWord.text, generalWord.length));
      }
      if (a == ScanEndOfText) break;
    }
  }
}

}  // namespace
}  // namespace mc6800
