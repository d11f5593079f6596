// The token reader driven through real source files: operators, number
// literals, strings, line ends, unknown bytes, and tokens cut by the end of
// the 100-byte window.
#include "source/token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "diag/report.h"
#include "source/scanner.h"
#include "source/source_input.h"
#include "source/source_stack.h"
#include "support/temp_dir.h"

namespace mc6800 {
namespace {

using Diags = std::vector<int>;
using Codes = std::vector<int>;

// Runs the token reader against a real file for each test. Open writes the text to the temporary
// directory and starts its first line, First and All step through the tokens with NextToken, and
// Reported reads the diagnostics back from the file that stands in for the console. The reader's
// results and counters are globals (tok, run, scan, console), so SetUp resets them before each
// test.
class TokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = tmpfile();
    con_ = tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(con_, nullptr);
    // The console is pointed at the temporary files before the resets and before a source is
    // opened, so whatever a test reports lands in con_, where Reported looks for it.
    InitConsole(out_, con_, nullptr);
    run = {};
    ResetDiagnostics();
    ResetSourceModule();
  }

  void TearDown() override {
    // The order matters: input is reset and output flushed while the temporary files are still
    // open, then the global console goes back to the standard streams, and only then are the files
    // closed. Otherwise the console would keep pointers to closed streams after the fixture is
    // gone.
    ResetSourceInput();
    FlushOut();
    console.out = stdout;
    console.con = stderr;
    fclose(out_);
    fclose(con_);
  }

  // Writes the source, opens it and reads the first token of its first line.
  void Open(const std::string& text) {
    dir_.Write("t.asm", text);
    OpenSourceFile(dir_.File("t.asm"), std::nullopt);
    // FinishLine followed by StartLine is the same pair that later moves from line to line; after
    // it tok holds the first token of line one.
    FinishLine();
    StartLine();
  }

  // A line " <line>" with a line end: the blank gives token 35, and the
  // token returned is the first one after it.
  int First(const std::string& line) {
    Open(" " + line + "\n");
    // This is EXPECT and not ASSERT because the fatal form of the macro returns without a value
    // and so compiles only in void functions.
    EXPECT_EQ(int{tok.TokenCode}, TokNoLabel);
    NextToken();
    return tok.TokenCode;
  }

  // Every token of a line, up to the one that ends the statement.
  Codes All(const std::string& line) {
    // The braces make a vector holding one code; parentheses would make one of that many zeros.
    // The loop stops at a code of TokComment (3) or below, and that last code stays in the result,
    // so "A ; B C" gives 7, 3. The limit of 40 ends the loop if the reader never reaches the end
    // of a statement.
    Codes codes{First(line)};
    while (codes.back() > TokComment && codes.size() < 40) {
      NextToken();
      codes.push_back(tok.TokenCode);
    }
    return codes;
  }

  std::string Ident() const {
    return std::string(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length);
  }

  // The numbers of the diagnostics written on the console, in order.
  Diags Reported() const {
    // The stream is flushed so that buffered diagnostics are in the file, then read from its start
    // up to the end of file. Stopping there leaves the position at the end and lets later
    // diagnostics be appended, so this can be called repeatedly. Each call returns everything
    // since SetUp, not just what is new.
    fflush(con_);
    std::string text;
    rewind(con_);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, con_)) > 0) text.append(buf, n);
    Diags numbers;
    // Group 2 is the number, so "* Error 101" yields 101. Errors and warnings are collected alike;
    // a test that must tell them apart looks at run.ErrorCount and run.WarningCount. The pattern
    // is static so that it is compiled once.
    static const std::regex kLine(R"((\* Error|Warning) (-?[0-9]+))");
    for (std::sregex_iterator it(text.begin(), text.end(), kLine), end; it != end; ++it)
      numbers.push_back(std::stoi((*it)[2].str()));
    return numbers;
  }

  bool TooBig() const { return (run.RunFlags & NumberTooBig) != 0; }

  test::TempDir dir_;
  FILE* out_ = nullptr;
  FILE* con_ = nullptr;
};

// Token sequences of one line.
struct SequenceCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* line;
  Codes codes;
};

class TokenSequenceTest : public TokenTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TokenSequenceTest, ReadsTheTokensOfTheLine) {
  EXPECT_EQ(All(GetParam().line), GetParam().codes);
  EXPECT_EQ(Reported(), Diags{});
}

// Two-byte operators are matched greedily from the left: "<>=" is 33 then 24, while "< =" and "=<"
// stay two tokens each. The punctuation row leaves out both quotes, codes 10 and 13, because they
// begin a string. In the last two rows the B is never reached, since All stops at the line end
// before it.
INSTANTIATE_TEST_SUITE_P(
    TokenLines, TokenSequenceTest,
    ::testing::Values(SequenceCase{"TwoByteComparisons", "<= >= <>", {31, 32, 33, 2}},
                      SequenceCase{"LessBlankEqual", "< =", {23, 24, 2}},
                      SequenceCase{"EqualLess", "=<", {24, 23, 2}},
                      SequenceCase{"NotEqualThenEqual", "<>=", {33, 24, 2}},
                      SequenceCase{"GreaterBlankEqual", "> =", {25, 24, 2}},
                      SequenceCase{"GreaterLess", "><", {25, 23, 2}},
                      SequenceCase{
                          "Punctuation",
                          "!#&()*+,-./:[\\]^|",
                          {9, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 2}},
                      SequenceCase{"IndexedOperand", "Value,X", {7, 18, 7, 2}},
                      SequenceCase{"MinusThenReal", "-1.5", {19, 8, 2}},
                      SequenceCase{"DigitThenWord", "9x", {8, 7, 2}},
                      SequenceCase{"CommentAfterOperand", "A ; B C", {7, 3}},
                      SequenceCase{"LineFeedEndsTheLine", "A\nB", {7, 2}},
                      SequenceCase{"CarriageReturnEndsTheLine", "A\rB", {7, 2}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TokenTest, AfterACommentNextTokenKeepsReturning3) {
  EXPECT_EQ(First("; comment\tA B"), TokComment);
  // Reading on after a comment must neither split the comment's text into tokens nor slip into the
  // next line, so a caller may ask once too often without harm to its place.
  for (int i = 0; i < 3; ++i) {
    NextToken();
    EXPECT_EQ(int{tok.TokenCode}, TokComment) << "call " << i;
  }
}

TEST_F(TokenTest, IdentifierIsFoldedCutAndPacked) {
  ASSERT_EQ(First("abc_9x"), TokIdentifier);
  EXPECT_EQ(Ident(), "ABC_9X");
  PackedName expected;
  // Six characters make two packed words. Words are aligned to the end of the five-word array, so
  // they stand in w[3] and w[4], and the entries before them are not part of the name.
  ASSERT_EQ(tok.PackedLength, PackName("ABC_9X", 6, expected));
  EXPECT_EQ(tok.Packed.w[3], expected.w[3]);
  EXPECT_EQ(tok.Packed.w[4], expected.w[4]);

  // The identifier keeps its first 15 characters, which fill all five packed words. The "+" shows
  // that the remaining five characters were skipped and do not come back as a second identifier.
  ASSERT_EQ(First("abcdefghijklmnopqrst+"), TokIdentifier);
  EXPECT_EQ(Ident(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(tok.PackedLength, 5);
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokPlus);  // all 20 characters were consumed
}

TEST_F(TokenTest, UnclassifiedBytesAreReportedAndSkipped) {
  // The literal is split because a hexadecimal escape takes every hex digit that follows it:
  // "\xc8A" would be one escape, not a byte and a letter. A single NextToken call passes all four
  // bad bytes, reporting 101 for each, and returns the A.
  ASSERT_EQ(First("?@{\xc8"
                  "A"),
            TokIdentifier);
  EXPECT_EQ(Ident(), "A");
  EXPECT_EQ(Reported(), (Diags{101, 101, 101, 101}));
  EXPECT_EQ(run.ErrorCount, 4);
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
}

// Integer literals.
struct NumberCase {
  const char* text;
  int32_t number;
  Diags diags;
  int next;  // the token after the literal
};

class TokenNumberTest : public TokenTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(TokenNumberTest, ReadsTheLiteral) {
  const NumberCase& c = GetParam();
  ASSERT_EQ(First(c.text), TokNumber);
  EXPECT_EQ(tok.CurrentNumber, c.number);
  // The real value follows the integer after wrapping: for "4294967295" the integer is -1, so the
  // real is -1 as well.
  EXPECT_EQ(tok.CurrentReal, static_cast<float>(c.number));
  EXPECT_FALSE(TooBig());
  EXPECT_EQ(Reported(), c.diags);
  // Holds because the one diagnostic these literals can give, 105, counts as an error; a warning
  // in the list would break the equality.
  EXPECT_EQ(run.ErrorCount, c.diags.size());
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, c.next);
}

// Without a "." an E is no exponent: in "12E3" it is a digit of value 14, too large for radix 10,
// so it is reported and dropped and 1, 2, 3 give 123. "%102" likewise drops the 2 and gives binary
// 10, which is 2. In "$1F.5" the "." is swallowed, so the 5 comes back as the next token, 8.
// 4294967296 is 2 to the power 32 and wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    TokenLiterals, TokenNumberTest,
    ::testing::Values(
        NumberCase{"$1F", 31, {}, 2}, NumberCase{"1FH", 31, {}, 2}, NumberCase{"1fh", 31, {}, 2},
        NumberCase{"0x1F", 31, {}, 2}, NumberCase{"0X1f", 31, {}, 2}, NumberCase{"31", 31, {}, 2},
        NumberCase{"$ff", 255, {}, 2}, NumberCase{"0FFh", 255, {}, 2},
        NumberCase{"1_000", 1000, {}, 2}, NumberCase{"%101", 5, {}, 2},
        NumberCase{"%1_01", 5, {}, 2}, NumberCase{"0", 0, {}, 2}, NumberCase{"1 2", 1, {}, 8},
        // No digits after the prefix.
        NumberCase{"$", 0, {105}, 2}, NumberCase{"0x", 0, {105}, 2}, NumberCase{"%", 0, {105}, 2},
        // "." or "H" right after a prefixed number: consumed, nothing converted.
        NumberCase{"$1F.5", 0, {105}, 8}, NumberCase{"$1FH", 0, {105}, 2},
        // A digit not below the radix is reported and skipped.
        NumberCase{"12E3", 123, {105}, 2}, NumberCase{"1A", 1, {105}, 2},
        NumberCase{"%102", 2, {105}, 2},
        // Decimal conversion wraps in 32 bits without a diagnostic.
        NumberCase{"4294967296", 0, {}, 2}, NumberCase{"4294967295", -1, {}, 2},
        NumberCase{"2147483648", INT32_MIN, {}, 2}));

// Real literals (with a ".").
struct RealCase {
  const char* text;
  float real;
  // The real with its fraction cut off, so 2.5 gives 2, or -1 when the real does not fit in 32
  // signed bits.
  int32_t number;
  bool tooBig;
};

class TokenRealTest : public TokenTest, public ::testing::WithParamInterface<RealCase> {};

TEST_P(TokenRealTest, ReadsTheLiteral) {
  const RealCase& c = GetParam();
  ASSERT_EQ(First(c.text), TokNumber);
  // The floats are compared exactly. The expected values, such as 0.25, 10.5 and 1200, are all
  // exactly representable, so any rounding error in the conversion shows up here.
  EXPECT_EQ(tok.CurrentReal, c.real);
  EXPECT_EQ(tok.CurrentNumber, c.number);
  EXPECT_EQ(TooBig(), c.tooBig);
  EXPECT_EQ(Reported(), Diags{});
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
}

// 2147483647.0 looks as if it fits, but a float has only 24 significant bits and rounds it up to
// 2147483648, one past the largest 32-bit signed integer. It is therefore marked too big, just as
// 4294967296.0 is. Neither gives a diagnostic; the flag is the only sign.
INSTANTIATE_TEST_SUITE_P(TokenLiterals, TokenRealTest,
                         ::testing::Values(RealCase{"1.5", 1.5f, 1, false},
                                           RealCase{"0.25", 0.25f, 0, false},
                                           RealCase{"1.2E3", 1200.0f, 1200, false},
                                           RealCase{"1.2e+3", 1200.0f, 1200, false},
                                           RealCase{"25.0E-1", 2.5f, 2, false},
                                           RealCase{"1_0.5", 10.5f, 10, false},
                                           RealCase{"4294967296.0", 4294967296.0f, -1, true},
                                           RealCase{"2147483647.0", 2147483648.0f, -1, true}));

// The second literal overflows too, but as an integer it wraps to 0 and leaves the flag clear. So
// the flag must be read before the next number is.
TEST_F(TokenTest, NumberTooBigDescribesOnlyTheLastNumber) {
  ASSERT_EQ(First("4294967296.0 4294967296"), TokNumber);
  EXPECT_TRUE(TooBig());
  NextToken();
  ASSERT_EQ(int{tok.TokenCode}, TokNumber);
  EXPECT_EQ(tok.CurrentNumber, 0);
  EXPECT_FALSE(TooBig());
}

// The end of the file ends the number and then counts as a line end, so the statement finishes as
// usual and nothing is reported.
TEST_F(TokenTest, NumberAtTheEndOfAFileWithoutLineEnd) {
  Open(" 7");
  NextToken();
  ASSERT_EQ(int{tok.TokenCode}, TokNumber);
  EXPECT_EQ(tok.CurrentNumber, 7);
  EXPECT_FALSE(TooBig());
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
  EXPECT_EQ(Reported(), Diags{});
}

TEST_F(TokenTest, IdentifierAtTheEndOfAFileWithoutLineEnd) {
  Open(" abc");
  NextToken();
  ASSERT_EQ(int{tok.TokenCode}, TokIdentifier);
  EXPECT_EQ(Ident(), "ABC");
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
  EXPECT_EQ(Reported(), Diags{});
}

// Strings.
struct StringCase {
  const char* name;
  const char* text;
  int quoteCode;
  std::string value;
  int code;
  int32_t number;  // for one-character strings
  Diags diags;
};

class TokenStringTest : public TokenTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(TokenStringTest, ReadsTheString) {
  const StringCase& c = GetParam();
  // NextToken returns only the opening quote. ReadString then reads the rest and replaces the
  // token code: TokNumber for exactly one character, TokString otherwise.
  ASSERT_EQ(First(c.text), c.quoteCode);
  // The old content shows that ReadString replaces the string rather than appending to it, even
  // when the result is empty.
  std::string s = "junk";
  ReadString(s);
  EXPECT_EQ(s, c.value);
  EXPECT_EQ(int{tok.TokenCode}, c.code);
  if (c.code == TokNumber) {
    EXPECT_EQ(tok.CurrentNumber, c.number);
  }
  EXPECT_EQ(Reported(), c.diags);
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
}

// "''''" is an opening quote, a doubled quote standing for one, and a closing quote: one
// character, hence the number 39. A line end between quotes is kept as text, but in the unclosed
// string the final one is not part of the value and still ends the line afterwards.
INSTANTIATE_TEST_SUITE_P(
    TokenStrings, TokenStringTest,
    ::testing::Values(StringCase{"OneCharacterIsANumber", "'A'", 13, "A", 8, 65, {}},
                      StringCase{"DoubledQuote", "'It''s'", 13, "It's", 34, 0, {}},
                      StringCase{"OtherQuoteInside", "\"It's\"", 10, "It's", 34, 0, {}},
                      StringCase{"DoubleQuotesInside", "'say \"hi\"'", 13, "say \"hi\"", 34, 0, {}},
                      StringCase{"OnlyADoubledQuote", "''''", 13, "'", 8, '\'', {}},
                      StringCase{"TwoCharacters", "\"ab\"", 10, "ab", 34, 0, {}},
                      StringCase{"EmptyDoubleQuoted", "\"\"", 10, "", 34, 0, {10}},
                      StringCase{"EmptySingleQuoted", "''", 13, "", 34, 0, {10}},
                      StringCase{"LineEndInsideIsText", "'ab\ncd'", 13, "ab\ncd", 34, 0, {}},
                      StringCase{"Unclosed", "'abc", 13, "abc", 34, 0, {117}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TokenTest, EmptyStringIsAWarningNotAnError) {
  ASSERT_EQ(First("\"\""), TokDoubleQuote);
  std::string s;
  ReadString(s);
  EXPECT_EQ(run.WarningCount, 1);
  EXPECT_EQ(run.ErrorCount, 0);
}

// A string of the given length written in pieces shorter than the window,
// joined by doubled quotes, so that only its length can be at fault.
std::string LongString(int length, std::string& value) {
  value.clear();
  std::string text = "'";
  for (int i = 0; i < length; ++i) {
    // Every 60th character is a quote, written twice in the text but once in the value. For length
    // 254 these are characters 59, 119, 179 and 239 counted from 0, so the source text has 254 + 4
    // + 2 = 260 bytes, while no piece has more than 59 letters.
    const bool quote = i % 60 == 59;
    value += quote ? '\'' : static_cast<char>('a' + i % 26);
    text += quote ? "''" : std::string(1, static_cast<char>('a' + i % 26));
  }
  return text + "'";
}

TEST_F(TokenTest, StringOf254CharactersIsWhole) {
  std::string value;
  ASSERT_EQ(First(LongString(254, value)), TokApostrophe);
  std::string s;
  EXPECT_NO_THROW(ReadString(s));
  EXPECT_EQ(s, value);
  EXPECT_EQ(int{tok.TokenCode}, TokString);
  EXPECT_EQ(Reported(), Diags{});
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
}

// One character over the limit is an ordinary error: it is reported once and nothing is thrown.
// The rest of the string is still consumed up to its closing quote, as the end of line that
// follows shows.
TEST_F(TokenTest, StringOf255CharactersIsTooLong) {
  std::string value;
  ASSERT_EQ(First(LongString(255, value)), TokApostrophe);
  std::string s;
  EXPECT_NO_THROW(ReadString(s));
  EXPECT_LE(s.size(), 254u);
  EXPECT_EQ(Reported(), Diags{116});
  EXPECT_EQ(run.ErrorCount, 1);
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
}

// A single token longer than the 100-byte window cannot be read.
struct FatalCase {
  const char* name;
  std::string text;
  bool isString;
};

class TokenFatalTest : public TokenTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(TokenFatalTest, TokenLongerThanTheWindowIsFatal) {
  const FatalCase& c = GetParam();
  // For a string the opening quote is read without trouble and ReadString is what throws. The
  // other cases call Open directly instead of First, because First calls NextToken itself and
  // would throw outside EXPECT_THROW.
  if (c.isString) {
    ASSERT_EQ(First(c.text), TokApostrophe);
    std::string s;
    EXPECT_THROW(ReadString(s), RunStop);
  } else {
    Open(" " + c.text + "\n");
    EXPECT_THROW(NextToken(), RunStop);
  }
  EXPECT_EQ(Reported(), Diags{203});
  EXPECT_EQ(run.ErrorCount, 1);
}

INSTANTIATE_TEST_SUITE_P(TokenWindow, TokenFatalTest,
                         ::testing::Values(FatalCase{"Identifier", std::string(120, 'A'), false},
                                           FatalCase{"Number", std::string(120, '1'), false},
                                           FatalCase{"String", "'" + std::string(120, 'A') + "'",
                                                     true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A token placed at a given file offset on a line of blanks, so that it ends
// at or runs across byte 100 of the file, the end of the first window.
struct StraddleCase {
  // Number of blanks before the token, and so the file offset of its first byte. It must be at
  // least 1, or the line would start with a label instead of TokNoLabel.
  int offset;
  const char* text;
  int code;
  int32_t number;
  float real;
  const char* ident;
};

class TokenWindowTest : public TokenTest, public ::testing::WithParamInterface<StraddleCase> {};

TEST_P(TokenWindowTest, TokenCutByTheWindowIsReadWhole) {
  const StraddleCase& c = GetParam();
  Open(std::string(c.offset, ' ') + c.text + "\n");
  ASSERT_EQ(int{tok.TokenCode}, TokNoLabel);
  NextToken();
  ASSERT_EQ(int{tok.TokenCode}, c.code);
  if (c.code == TokNumber) {
    EXPECT_EQ(tok.CurrentNumber, c.number);
    EXPECT_EQ(tok.CurrentReal, c.real);
  }
  if (c.ident) {
    EXPECT_EQ(Ident(), c.ident);
  }
  NextToken();
  EXPECT_EQ(int{tok.TokenCode}, TokEndOfLine);
  EXPECT_EQ(Reported(), Diags{});
}

// The first window holds bytes 0 to 99. At offset 99 "<=" has only its "<" there, and "0x1F" only
// its 0, so a reader that did not look into the next window would return 23 or the number 0.
// "1.2E3" at 97 is cut just before its exponent and would otherwise read as 1.2.
INSTANTIATE_TEST_SUITE_P(
    TokenWindow, TokenWindowTest,
    ::testing::Values(
        StraddleCase{95, "ABCDE", 7, 0, 0, "ABCDE"},        // ends at byte 99
        StraddleCase{97, "LONGNAME", 7, 0, 0, "LONGNAME"},  // runs across
        StraddleCase{95, "12345", 8, 12345, 12345, nullptr},
        StraddleCase{97, "123456", 8, 123456, 123456, nullptr},
        StraddleCase{97, "1FH", 8, 31, 31, nullptr},  // the suffix is byte 99
        StraddleCase{98, "1FH", 8, 31, 31, nullptr},  // the suffix is byte 100
        StraddleCase{98, "0x1F", 8, 31, 31, nullptr}, StraddleCase{99, "0x1F", 8, 31, 31, nullptr},
        StraddleCase{98, "$1F", 8, 31, 31, nullptr}, StraddleCase{96, "%1_01", 8, 5, 5, nullptr},
        StraddleCase{98, "1.5", 8, 1, 1.5f, nullptr}, StraddleCase{99, "1.5", 8, 1, 1.5f, nullptr},
        StraddleCase{97, "1.2E3", 8, 1200, 1200, nullptr},
        StraddleCase{99, "<=", 31, 0, 0, nullptr}, StraddleCase{99, "<>", 33, 0, 0, nullptr},
        StraddleCase{99, ">=", 32, 0, 0, nullptr}));

// The source configuration reads its common tokens through a shortcut; with
// a copy of the source table at another address every token goes the
// general way. Whole files, with lines crossing the window's end, must give
// the same tokens, values, window positions and diagnostics both ways.
class TokenPathTest : public TokenTest {
 protected:
  struct Seen {
    int code;
    std::string ident;
    std::vector<uint16_t> packed;
    int32_t number;
    float real;
    // Comparing the position as well shows that both ways consumed the same bytes, not merely that
    // they returned equal values.
    int pos;
    bool operator==(const Seen&) const = default;
    // Found by googletest through the argument's type and used to print a mismatch; the packed
    // words are compared but not printed.
    friend void PrintTo(const Seen& s, std::ostream* os) {
      *os << "token " << s.code << " \"" << s.ident << "\" number " << s.number << " real "
          << s.real << " at " << s.pos;
    }
  };

  // With `operandField`, the operand field begins after each line's second
  // token (where the rules end it at a blank).
  std::vector<Seen> Read(const std::string& text, bool general, const LexicalRules& rules,
                         bool operandField) {
    // Read runs many times within one test while SetUp runs once, so each reading has to clear the
    // global state itself.
    run = {};
    ResetDiagnostics();
    ResetSourceModule();
    UseLexicalRules(rules);
    // Static because scan.ClassTable still points to it after this function returns.
    static uint8_t copy[128];
    std::memcpy(copy, rules.classTable, sizeof copy);
    // The swap comes after UseLexicalRules, which sets up the scanner for these rules, and before
    // NoteScannerSetUp, so that the shortcut flags are settled for the table really in use.
    if (general) scan.ClassTable = copy;
    NoteScannerSetUp();
    // Without this check the test could compare one way of reading with itself and pass while
    // proving nothing.
    EXPECT_EQ(tok.SourceShortcut || tok.DialectShortcut, !general);
    Open(text);
    std::vector<Seen> seen;
    while (tok.TokenCode != TokEndOfInput && seen.size() < 100000) {
      for (int n = 0; tok.TokenCode > TokComment && n < 200; ++n) {
        Seen s{tok.TokenCode, Ident(), {}, tok.CurrentNumber, tok.CurrentReal, scan.Pos};
        if (tok.TokenCode == TokIdentifier)
          s.packed.assign(tok.Packed.w + kMaxPackedWords - tok.PackedLength,
                          tok.Packed.w + kMaxPackedWords);
        seen.push_back(s);
        NextToken();
        // When n is 1 two tokens of the line have been recorded and the third has already been
        // read, so the operand field takes effect from the token after that.
        if (operandField && n == 1) BeginOperandField();
      }
      // For the token that ends a line only the code and position are recorded; the number, real
      // and identifier would be left over from earlier tokens.
      seen.push_back({tok.TokenCode, "", {}, 0, 0, scan.Pos});
      FinishLine();
      // The field is ended before StartLine reads the next line's first token, so its treatment of
      // blanks cannot reach into that line. It is called whether or not a field was begun.
      EndOperandField();
      StartLine();
    }
    ResetSourceInput();
    return seen;
  }
};

struct SyntaxCase {
  const char* name;
  const LexicalRules* rules;
  bool operandField;
};

class TokenPathSyntaxTest : public TokenPathTest,
                            public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(TokenPathSyntaxTest, ShortcutReadsAsTheGeneralPath) {
  const SyntaxCase& syntax = GetParam();
  const char* pieces[] = {
      "LDAA",    "#",     "$1F",        "@17",  "%101",  "0x2A",  "12H",  "1.5",
      "count_2", ",",     "X",          "+",    "-",     "*",     "/",    "(",
      ")",       "'",     "\"",         "<=",   ">",     "<",     "=",    ":",
      ";",       "!",     "&",          "|",    "^",     "[",     "]",    "\\",
      "?",       "@",     "\x80",       "\xc3", "\t",    " ",     "\f",   "averyveryverylongname",
      "9X",      "*",     "lda",        "377Q", "1010B", "0b101", "0B1H", "16#FF",
      "99D",     "~",     "<<",         ">>",   "&&",    "||",    "!=",   "==",
      "%",       "'\\n'", "\"a\\\"b\"", ".loc", "a.b",   "_x",    "\x1a"};
  // Numbers the shortcut reads itself, and forms it leaves to the full reader.
  const char* numbers[] = {"$abc",       "$",          "$_1",  "1_000", "0",   "007", "12AB",
                           "4294967297", "$123456789", "0X1f", "1e3",   "$1.", "7h",  "$fH"};
  // A fixed seed makes the same 40 files on every run, so a failing file number can be reproduced.
  uint32_t seed = 2026;
  auto next = [&] {
    // The low bits of such a generator repeat after very few steps, and the remainders taken below
    // depend on them, so the upper 16 bits are returned.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int file = 0; file < 40; ++file) {
    std::string text;
    for (int line = 0; line < 60; ++line) {
      if (next() % 3) text += next() % 2 ? " " : "\t";
      int count = static_cast<int>(next() % 12);
      for (int i = 0; i < count; ++i) {
        // No piece may stand at the very end of a file: the mark 26 would
        // end it, and both ways must then see the same early end anyway.
        const char* piece =
            next() % 6 == 0
                ? numbers[next() % (sizeof numbers / sizeof numbers[0])]
                : pieces[next() % (sizeof pieces / sizeof pieces[0] - (line < 59 ? 0 : 1))];
        text += piece;
        // Half of the pieces are joined to the next one without a blank, which forms tokens not in
        // the lists, such as "<" and "=" becoming "<=".
        if (next() % 2) text += ' ';
      }
      text += next() % 4 ? "\n" : "\r\n";
    }
    SCOPED_TRACE(testing::Message() << "file " << file);
    // The console collects the diagnostics of every reading in turn.
    const size_t before = Reported().size();
    std::vector<Seen> shortcut = Read(text, false, *syntax.rules, syntax.operandField);
    const size_t between = Reported().size();
    std::vector<Seen> general = Read(text, true, *syntax.rules, syntax.operandField);
    Diags all = Reported();
    ASSERT_EQ(shortcut.size(), general.size());
    for (size_t i = 0; i < shortcut.size(); ++i)
      ASSERT_EQ(shortcut[i], general[i]) << "token " << i;
    // Diagnostics pile up over all readings, so each reading is a slice: with 10 before, 14
    // between and 18 in all, the shortcut's are entries 10 to 13 and the general way's 14 to 17.
    // Equal counts are required before the slices are compared.
    ASSERT_EQ(all.size() - between, between - before);
    EXPECT_EQ(Diags(all.begin() + before, all.begin() + between),
              Diags(all.begin() + between, all.end()));
  }
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, TokenPathSyntaxTest,
                         ::testing::Values(SyntaxCase{"Native", &kNativeRules, false},
                                           SyntaxCase{"Motorola", &kMotorolaRules, false},
                                           SyntaxCase{"MotorolaOperandField", &kMotorolaRules,
                                                      true},
                                           SyntaxCase{"Crasm", &kCrasmRules, false},
                                           SyntaxCase{"Tasm", &kTasmRules, false},
                                           SyntaxCase{"As02", &kAs02Rules, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Line ends: the first token of each line, and the number of lines.
struct LineCase {
  const char* name;
  std::string text;
  Codes firsts;
  std::vector<std::string> idents;  // of the lines that start with a label
};

class TokenLineTest : public TokenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TokenLineTest, SplitsTheFileIntoLines) {
  const LineCase& c = GetParam();
  Open(c.text);
  Codes firsts;
  std::vector<std::string> idents;
  // Only the first token of each line is looked at; FinishLine skips whatever is left. The limit
  // of 10 lines ends the loop if the end of input never comes.
  while (tok.TokenCode != TokEndOfInput && firsts.size() < 10) {
    firsts.push_back(tok.TokenCode);
    if (tok.TokenCode == TokIdentifier) idents.push_back(Ident());
    FinishLine();
    StartLine();
  }
  EXPECT_EQ(firsts, c.firsts);
  EXPECT_EQ(idents, c.idents);
  // Reaching the end of input does not count as a line, so "A\nB\n" and "A\nB" both have two.
  EXPECT_EQ(run.LineCount, c.firsts.size());
  EXPECT_EQ(Reported(), Diags{});
}

// A carriage return with a line feed is one line end, while two carriage returns are two with an
// empty line between them. An empty line gives 3, the same code as a comment. A "*" in the first
// column starts a comment, although elsewhere it is the operator 16. The B of the last line in the
// comment case is not collected, because that line starts with token 35.
INSTANTIATE_TEST_SUITE_P(
    TokenFiles, TokenLineTest,
    ::testing::Values(LineCase{"LineFeed", "A\nB\n", {7, 7}, {"A", "B"}},
                      LineCase{"CarriageReturnLineFeed", "A\r\nB\r\n", {7, 7}, {"A", "B"}},
                      LineCase{"LastLineWithoutEnd", "A\nB", {7, 7}, {"A", "B"}},
                      LineCase{"TwoCarriageReturns", "A\r\rB", {7, 3, 7}, {"A", "B"}},
                      LineCase{"TwoLineFeeds", "A\n\nB\n", {7, 3, 7}, {"A", "B"}},
                      LineCase{
                          "LineFeedThenCarriageReturnLineFeed", "A\n\r\nB", {7, 3, 7}, {"A", "B"}},
                      LineCase{"CommentsAndNoLabel", "*c\n;d\n\n B\n", {3, 3, 3, 35}, {}},
                      LineCase{"ByteOrderMarkSkipped",
                               "\xef\xbb\xbf"
                               "A\nB\n",
                               {7, 7},
                               {"A", "B"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800
