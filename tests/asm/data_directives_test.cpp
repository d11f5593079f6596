// The data directives: DB, LSB, MSB, DW/DWP, DWN, DD/DDP, DDN with their
// repeat counts, DS in its three forms, and CHECKSUM. With .B and no ORG the
// code starts at $0100. A run with errors keeps no code file, so after an
// error the location counter is checked with "ERROR *-expected", which
// reports nothing exactly when the expected address is reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

using Diags = std::vector<std::string>;

struct CodeCase {
  const char* source;
  const char* hex;  // the whole code file
  Diags diags;
  int exitCode;
  std::vector<std::string> args = {".B"};
};

void CheckCode(const CodeCase& c) {
  SCOPED_TRACE(c.source);
  AssemblyResult r = Assemble(c.source, c.args);
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_TRUE(r.codeFileExists);
  EXPECT_EQ(Hex(r.code), c.hex);
  EXPECT_EQ(r.diagnostics, c.diags);
}

TEST(DataLists, EmitTheirItemsInEveryByteOrder) {
  const CodeCase cases[] = {
      {" DB 1,2,3\n", "01 02 03", {}, 0},
      {" DB 'ABC',0\n", "41 42 43 00", {}, 0},
      {" DB 'A'+1\n", "42", {}, 0},  // a one-character string is a number
      {" DB 300\n", "2C", {"1@1"}, 1},
      {" DB -1\n", "FF", {}, 0},
      {" DB -129\n", "7F", {"1@1"}, 1},
      {" DB 255,-128\n", "FF 80", {}, 0},
      {" DB 256\n", "00", {"1@1"}, 1},
      {" DB '',1\n", "01", {"10@1"}, 1},
      {" LSB 300\n", "2C", {}, 0},
      {" LSB $1234\n", "34", {}, 0},
      {" LSB 'AB'\n", "41 42", {}, 0},
      {" MSB $1234\n", "12", {}, 0},
      {" MSB -1\n", "FF", {}, 0},
      {" DW $1234\n", "12 34", {}, 0},
      {" DWP $1234\n", "12 34", {}, 0},
      {" DWN $1234\n", "34 12", {}, 0},
      // A word outside -32768..65535 does not fit: warning 2.
      {" DW 65536\n", "00 00", {"2@1"}, 1},
      {" DW 65535,-32768\n", "FF FF 80 00", {}, 0},
      {" DW -32769\n", "7F FF", {"2@1"}, 1},
      {" DW -1\n", "FF FF", {}, 0},
      {" DD $12345678\n", "12 34 56 78", {}, 0},
      {" DDP $12345678\n", "12 34 56 78", {}, 0},
      {" DDN $12345678\n", "78 56 34 12", {}, 0},
      {" DD 1\nL DB 0\n DW L\n", "00 00 00 01 00 01 04", {}, 0},  // DD advances by 4
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

TEST(DataLists, RepeatCountsStandBeforeOrAfterTheItem) {
  const CodeCase cases[] = {
      {" DB 0[3]\n", "00 00 00", {}, 0},        {" DB [3]0\n", "00 00 00", {}, 0},
      {" DB 'AB'[2]\n", "41 42 41 42", {}, 0},  {" DB 1[2],2\n", "01 01 02", {}, 0},
      {" DB 5[0]\n DB 7\n", "07", {}, 0},       {" DB 300[2]\n", "2C 2C", {"1@1"}, 1},
      {" DW $1234[2]\n", "12 34 12 34", {}, 0}, {" DDN 1[2]\n", "01 00 00 00 01 00 00 00", {}, 0},
      {" DB [1+1]9\n", "09 09", {}, 0},
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

TEST(DataLists, ForwardReferencesArePatched) {
  const CodeCase cases[] = {
      {" DB FWD\nFWD EQU 7\n", "07", {}, 0},
      {"* later\n DB FWD\n NOP\nFWD EQU 300\n", "2C 01", {"1@2"}, 1},
      {" LSB FWD\nFWD EQU 300\n", "2C", {}, 0},
      {" DW FWD\nFWD EQU $1234\n", "12 34", {}, 0},
      {" DW FWD+1,FWD\nFWD EQU $1234\n", "12 35 12 34", {}, 0},
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

TEST(DataStorage, DsReservesAndFills) {
  const CodeCase cases[] = {
      {" DS 3\n", "00 00 00", {}, 0},
      {" DS 3,$FF\n", "FF FF FF", {}, 0},
      {" DS 3[$FF]\n", "FF FF FF", {}, 0},
      {" DS 3,300\n", "2C 2C 2C", {"1@1"}, 1},  // one warning for the whole block
      {" DS 0\n DB 9\n", "09", {}, 0},
      {" ORG $FFFF\n DS 1\n", "00", {}, 0},  // ends exactly at 65536
      {" DS 2\nL DB 0\n DW L\n", "00 00 00 01 02", {}, 0},
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

TEST(DataStorage, ASectionLaysOutAddressesWithoutWriting) {
  CheckCode(
      {" SECTION $80\nS1 DS 3\nS2 DB 1,2\nS3 DW 1\nS4 DD 1\nS5 DS 1\n ENDS\n"
       " DB S1,S2,S3,S4,S5\n",
       "80 83 85 87 8B",
       {},
       0});
}

TEST(DataChecksum, MakesTheWholeFileAddUpToZero) {
  const CodeCase cases[] = {
      {" DB 1,2,3\n CHECKSUM\n", "01 02 03 FA", {}, 0},
      {" DB 1\n CHECKSUM\n DB 2\n", "01 FD 02", {}, 0},  // bytes after it count too
      {" CHECKSUM\n", "00", {}, 0},
      {" DB 1\n CHECKSUM\n", "01 FF", {}, 0, {".C"}},
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

// Rows with errors: no code file; the diagnostics, and the address reached.
struct ErrorCase {
  const char* source;
  Diags diags;
};

TEST(DataErrors, AreReportedAndTheAddressAdvancesAsDescribed) {
  const ErrorCase cases[] = {
      {" DB [2]1[3]\n ERROR *-$103\n", {"140@1"}},  // the later count stands
      {" DB 5[-1]\n ERROR *-$101\n", {"141@1"}},    // count 1
      {" DB 1[FWD]\n ERROR *-$101\nFWD EQU 2\n", {"141@1"}},
      {" DB 1[2\n ERROR *-$102\n", {"113@1"}},
      {"* fwd\n DB FWD[3]\n ERROR *-$103\n", {"136@2"}},  // a 3-byte placeholder
      {" ORG $FFFF\n DW 1\n ERROR *-1\n", {"142@2"}},     // the location moves on
      // A repeat count far past the address space writes nothing (a
      // gigabyte otherwise) and moves the location as far, wrapping.
      {" DB 0[1000000000]\n ERROR *-$CB00\n", {"142@1"}},
      {" DD 1[$40000000]\n ERROR *-$100\n", {"142@1"}},
      {" ORG $FFFF\n DB 'AB'\n ERROR *-$FFFF\n", {"142@2"}},  // a string is not
      {" DS -1\n ERROR *-$100\n", {"121@1"}},
      {" DS 65537\n ERROR *-$100\n", {"121@1"}},
      {" ORG $FFFF\n DS 2\n ERROR *-$FFFF\n", {"121@2"}},
      {" DS 2[1\n ERROR *-$102\n", {"113@1"}},
      {" DW 'AB'\n ERROR *-$100\n", {"123@1"}},
      {" MSB 'AB'\n ERROR *-$100\n", {"123@1"}},
      {" CHECKSUM\n DB 1\n CHECKSUM\n", {"139@3"}},
      // Refused inside a section: no byte, no address, no position taken.
      {" SECTION $80\n CHECKSUM\n ERROR *-$80\n ENDS\n", {"139@2"}},
      {" SECTION $80\n CHECKSUM\n ENDS\n DB 1\n CHECKSUM\n", {"139@2"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.codeFileExists);
    EXPECT_EQ(r.diagnostics, c.diags);
  }
}

TEST(DataErrors, UndefinedNameIsNamedInTheReport) {
  AssemblyResult r = Assemble("* fwd\n DB FWD[3]\n");
  EXPECT_EQ(r.diagnostics, Diags{"136@2"});
  EXPECT_NE(r.err.find("136 at prog.asm(2), <FWD>"), std::string::npos) << r.err;
}

TEST(DataWaiting, EveryFormIsPatchedWhenItsNameIsDefined) {
  const CodeCase cases[] = {
      {" DB FWD[3]\nFWD EQU 1\n", "01 01 01", {}, 0},
      {" DB [2]FWD\nFWD EQU 300\n", "2C 2C", {"1@1"}, 1},
      {" DW FWD[2]\nFWD EQU $1234\n", "12 34 12 34", {}, 0},
      {" MSB FWD\nFWD EQU $1234\n", "12", {}, 0},
      {" DWN FWD,FWD[2]\nFWD EQU $1234\n", "34 12 34 12 34 12", {}, 0},
      {" DD FWD\n DDP FWD\nFWD EQU $1234\n", "00 00 12 34 00 00 12 34", {}, 0},
      {" DDN FWD[2]\nFWD EQU $12345678\n", "78 56 34 12 78 56 34 12", {}, 0},
      // A DS fill value too.
      {" DS 3,FWD\nFWD EQU $AA\n", "AA AA AA", {}, 0},
  };
  for (const CodeCase& c : cases) CheckCode(c);
}

TEST(DataWaiting, SizesAndFillsThatMustBeKnownAtTheirLine) {
  const CodeCase cases[] = {
      {" DS FWD\nFWD EQU 1\n", "", {"166@1"}, 7},
      {" DS 2,\"AB\"\n", "", {"123@1"}, 7},
      {" DS 2,NOPE\n", "", {"136@1"}, 7},
      // CHECKSUM without a CMD or BIN form is refused.
      {" CHECKSUM\n", "", {"139@1"}, 7, {}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.diagnostics, c.diags) << r.err;
    EXPECT_EQ(r.filesLeft, std::vector<std::string>{"prog.asm"});
  }
}

}  // namespace
}  // namespace mc6800::test
