// Forward references: placeholders, the patches made when a name becomes
// known, range checks at the place of use, equates that wait for names, and
// patches that reach back into the code file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/assemble.h"

namespace mc6800::test {
namespace {

struct ForwardCase {
  std::string source;
  std::string bytes;  // expected code; with errors only its length can be seen
  std::vector<std::string> diags;
  std::string errText = "";  // a piece of standard error that must appear
};

// "00 00 ..." for n zero bytes.
std::string Zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " 00" : "00";
  return s;
}

// The raw bytes of a hexadecimal text such as "CE 12 34".
std::string Raw(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 3)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

void CheckCase(const ForwardCase& c) {
  SCOPED_TRACE(c.source.substr(0, 200));
  ExpectAssembly(c.source, c.bytes, c.diags, c.errText);
}

// Compares long code files and names the first differing offset.
void ExpectSameCode(const std::string& actual, const std::string& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  size_t n = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "first difference at offset " << i << ": " << Hex(actual.substr(i, 4))
                    << " instead of " << Hex(expected.substr(i, 4));
      return;
    }
  }
}

TEST(ForwardPatch, PlaceholdersArePatchedWhenTheNameIsDefined) {
  const ForwardCase cases[] = {
      {" BRA FWD\n DS 100\nFWD NOP\n", "20 64 " + Zeros(100) + " 01", {}},
      {" BRA FWD\n DS 127\nFWD NOP\n", "20 7F " + Zeros(127) + " 01", {}},
      {" JMP LOOP\n NOP\nLOOP NOP\n", "7E 01 04 01 01", {}},
      {" LDX #FWD\nFWD EQU $1234\n", "CE 12 34", {}},
      {" DW FWD\nFWD EQU $1234\n", "12 34", {}},
      {" LDAA #FWD\nFWD EQU 300\n", "86 2C", {"1@1"}},
      {" LDAA #FWD\nFWD EQU 255\n", "86 FF", {}},
      {" LSB FWD\nFWD EQU 300\n", "2C", {}},
      {" LDAA X,FWD\nFWD EQU 7\n", "A6 07", {}},
      {" INT FWD\nFWD EQU 5\n", "3F 05", {}},
      {" DB /FWD\nFWD EQU $1234\n", "12", {}},
      {" DB -FWD\nFWD EQU 1\n", "FF", {}},
      // Two uses of one name in one expression: both leaves are filled in.
      {" DW X+1-X\nX EQU 7\n", "00 01", {}},
      // The address waits for the second of two names, in either order.
      {" LDAA P+Q\nP EQU $10\nQ EQU $1200\n", "B6 12 10", {}},
      {" LDAA P+Q\nQ EQU $1200\nP EQU $10\n", "B6 12 10", {}},
      // Equates that wait for names settle the references that wait for them.
      {"A EQU B+1\n LDX A\nB EQU 5\n", "FE 00 06", {}},
      {"A EQU B*2\nB EQU C+1\n DW A\nC EQU 3\n", "00 08", {}},
      {" ERROR FWD-5\nFWD EQU 5\n", "", {}},
  };
  for (const ForwardCase& c : cases) CheckCase(c);
}

TEST(ForwardPatch, RangesAreCheckedAtThePlaceOfUse) {
  const ForwardCase cases[] = {
      {" BRA FWD\n DS 128\nFWD NOP\n", "20 00 " + Zeros(128) + " 01", {"120@1"}},
      {" BRA FWD\n DS 200\nFWD NOP\n", "20 00 " + Zeros(200) + " 01", {"120@1"}},
      {" DB FWD\nFWD EQU 300\n", "2C", {"1@1"}},
      {" NOP\n DB FWD\nFWD EQU 300\n", "01 2C", {"1@2"}},
      {" DB FWD-200\nFWD EQU 10\n", "42", {"1@1"}},
      {" LDAA FWD,X\nFWD EQU 300\n", "A6 2C", {"1@1"}},
      {" LDAA FWD-2,X\nFWD EQU 1\n", "A6 FF", {"21@1"}},
      {" DW FWD+65535\nFWD EQU 1\n", "00 00", {"2@1"}},
      {" INT FWD\nFWD EQU 300\n", "3F 2C", {"1@1"}},
      // The constant part of a waiting expression keeps all 32 bits.
      {" LDX FWD+65536\nFWD EQU 5\n", "FE 00 05", {"2@1"}},
      {" LDX FWD-40000\nFWD EQU 5\n", "FE 63 C5", {"2@1"}},
      {" NOP\n ERROR FWD-5\nFWD EQU 6\n", "01", {"100@2"}},
  };
  for (const ForwardCase& c : cases) CheckCase(c);
}

TEST(ForwardPatch, NamesNeverDefinedAreReportedAtEveryUse) {
  const ForwardCase cases[] = {
      {" DW U\n DW U\n DW U\n",
       "00 00 00 00 00 00",
       {"136@3", "136@2", "136@1"},
       "136 at prog.asm(1), <U>"},
      // Every 136 comes before the first 137, whatever their lines.
      {" DW A\nA EQU U+1\n DW U\n",
       "00 00 00 00",
       {"136@3", "136@2", "137@1"},
       "137 at prog.asm(1), <A>"},
      // Defining one of two names leaves the reference waiting on the other.
      {" LDAA P+Q\nP EQU $10\n", "B6 00 00", {"136@1"}, "136 at prog.asm(1), <Q>"},
  };
  for (const ForwardCase& c : cases) CheckCase(c);
}

TEST(ForwardPatch, InsideASectionNothingIsWritten) {
  const ForwardCase cases[] = {
      {" NOP\n SECTION $80\nV1 DB FWD\nV2 DB 0\n ENDS\n DW V2\nFWD EQU 300\n", "01 00 81", {"1@3"}},
      {" SECTION $80\n DW FWD\n ENDS\n DB 7,7\nFWD EQU $1234\n", "07 07", {}},
      {" SECTION $80\n BRA FWD\n ENDS\n DB 7,7\nFWD EQU $90\n", "07 07", {}},
      {" SECTION $80\n BRA FWD\n ENDS\n DB 7\nFWD EQU $400\n", "07", {"120@2"}},
  };
  for (const ForwardCase& c : cases) CheckCase(c);
}

TEST(ForwardPatch, LargeWaitingExpressionFolds) {
  std::string source = " DW FWD";
  for (int i = 1; i < 500; ++i) source += "+FWD";
  source += "\nFWD EQU 2\n";
  CheckCase({source, "03 E8", {}});
}

TEST(ForwardPatch, RepeatedItemsWaitTogether) {
  CheckCase({" DB FWD[3]\n DW FWD[2]\nFWD EQU 1\n", "01 01 01 00 01 00 01", {}});
  // Inside a SECTION only the addresses advance.
  CheckCase({" SECTION $80\nT DB FWD[3]\nU DW FWD[2]\n ENDS\n DB U\nFWD EQU 1\n", "83", {}});
}

// The code buffer holds 10000 bytes and keeps its last 130 when it flushes,
// so the placeholder of LDX #FWD lands in the file, in the buffer, or with
// its first byte in the file and its second in the buffer.
TEST(ForwardCodeFile, WordPatchWhereverThePlaceholderLies) {
  struct Layout {
    int before;  // DS bytes in front of LDX #FWD
    int after;   // DS bytes between LDX #FWD and FWD
    const char* word;
  };
  const Layout layouts[] = {
      {0, 12000, "2F E3"},   // flushed long ago: the patch goes to the file
      {9990, 20, "28 1D"},   // among the bytes kept after the first flush
      {9868, 200, "28 57"},  // position 9869 written, 9870 kept
  };
  for (const Layout& l : layouts) {
    std::string source;
    if (l.before) source += " DS " + std::to_string(l.before) + "\n";
    source += " LDX #FWD\n DS " + std::to_string(l.after) + "\nFWD NOP\n";
    SCOPED_TRACE(source);
    AssemblyResult r = Assemble(source);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.diagnostics.empty());
    std::string expected = std::string(l.before, '\0') + Raw(std::string("CE ") + l.word) +
                           std::string(l.after, '\0') + Raw("01");
    ExpectSameCode(r.code, expected);
  }
}

TEST(ForwardCodeFile, PositionsPast65535StayTrue) {
  const std::string source =
      " DW F1\n"
      " DS 60000\n"
      " ORG 0\n"
      " DS 10000\n"
      " DW F2\n"
      " DS 50000\n"
      " DW F3\n"
      "F1 EQU $1234\n"
      "F2 EQU $5678\n"
      "F3 EQU $9ABC\n";
  AssemblyResult r = Assemble(source);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.diagnostics.empty());
  std::string expected = Raw("12 34") + std::string(60000 + 10000, '\0') + Raw("56 78") +
                         std::string(50000, '\0') + Raw("9A BC");
  ExpectSameCode(r.code, expected);
  EXPECT_NE(r.out.find(" lines, 120006 bytes, "), std::string::npos) << r.out;
}

TEST(ForwardChain, TwentyThousandEquatesSettleInOneStep) {
  const int n = 20000;
  std::string source = " DW A1\n";
  for (int i = 1; i < n; ++i)
    source += "A" + std::to_string(i) + " EQU A" + std::to_string(i + 1) + "+1\n";
  source += "A" + std::to_string(n) + " EQU 5\n DW A1\n";
  // A1 = 5 + 19999 = 20004 = $4E24.
  AssemblyResult r = Assemble(source);
  EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  EXPECT_TRUE(r.diagnostics.empty());
  EXPECT_EQ(Hex(r.code), "4E 24 4E 24");
}

}  // namespace
}  // namespace mc6800::test
