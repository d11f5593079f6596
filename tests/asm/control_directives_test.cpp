// The control directives: ORG, EQU / = / ==, SECTION / ENDS, PROC / ENDP,
// ERROR, DEFINE, UNDEF, LIST, TRUNC and INCLUDE. With .B and no ORG the code
// starts at $0100. After an error there is no code file, so the location and
// equate values are checked with ERROR, which stays silent on a zero value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

using Diags = std::vector<std::string>;
using Files = std::vector<std::string>;

TEST(ControlOrg, TheFirstOrgChoosesTheCodeForm) {
  struct Case {
    const char* source;
    std::vector<std::string> args;
    const char* file;
  };
  const Case cases[] = {
      {" ORG $100\n NOP\n", {}, "prog.cmd"},
      {" ORG $8000\n NOP\n", {}, "prog.bin"},
      {" ORG 256\n NOP\n", {}, "prog.cmd"},
      {" ORG $100\n NOP\n", {".B"}, "prog.bin"},
      {" ORG $8000\n ORG $100\n NOP\n", {}, "prog.bin"},  // a second ORG moves only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLeft, (Files{"prog.asm", c.file}));
    EXPECT_EQ(Hex(r.code), "01");
  }
}

struct CodeCase {
  const char* source;
  const char* hex;
};

TEST(ControlDirectives, CleanSourcesGiveTheirBytes) {
  const CodeCase cases[] = {
      {" ORG 65536\nL NOP\n DW L\n", "01 00 00"},
      {" ORG $2000\n DB 1\n ORG $1000\nL DB 2\n DW L\n", "01 02 10 00"},
      // Equates of 0..65535 are words, usable like labels.
      {"N EQU 10\n DB N\n DW N\n", "0A 00 0A"},
      {"N = 10\n DB N\n", "0A"},
      {"N == 10\n DB N\n", "0A"},
      // A negative or wide equate is fine as long as it is not used.
      {" DB 1\nN EQU -1\nM EQU 65536\n", "01"},
      // A deferred equate and its uses are settled when M is defined.
      {"N EQU M+1\n LDX N\nM EQU 5\n", "FE 00 06"},
      {"N EQU M+1\n DW N\nM EQU 5\n DW N\n", "00 06 00 06"},
      // Inside a procedure "=" and EQU are global, "==" is local.
      {"P PROC\nT = 5\n ENDP\n DB T\n", "05"},
      {"P PROC\nT EQU 5\n ENDP\n DB T\n", "05"},
      {"P PROC\nT == 5\n DB T\n ENDP\nT == 6\n DB T\n", "05 06"},
      // A section lays out storage and gives the location back.
      {" SECTION $80\nV1 DS 2\nV2 DS 1\n ENDS\n DB V1,V2\n DW *\n", "80 82 01 02"},
      {"P PROC\n NOP\n ENDP P\n DB 1\n", "01 01"},
      {"P PROC\n NOP\nP ENDP\n DB 1\n", "01 01"},
      {"P PROC\n NOP\n ENDP\n DB 1\n", "01 01"},
      {" ERROR 0\n DB 1\n", "01"},
      {" NOP\n ERROR FWD-5\nFWD EQU 5\n", "01"},
      {" DEFINE DEBUG\n DEFINE DEBUG\n IFDEF DEBUG\n DB 1\n ENDIF\n", "01"},
      {" LIST OFF\n LIST ON\n LIST TRUE\n LIST FALSE\n LIST on\n DB 1\n", "01"},
      {" TRUNC ON\n TRUNC OFF\n TRUNC off\n DB 1\n", "01"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.diagnostics, Diags{});
    EXPECT_EQ(Hex(r.code), c.hex);
  }
}

// A local equate that still waits when its procedure closes moves out of
// the scope; a later definition of the name it waits for completes it
// where it lies, and the uses made inside the procedure get the value.
TEST(ControlDirectives, LocalDeferredEquateIsCompletedAfterEndp) {
  const CodeCase cases[] = {
      {"P PROC\nT == M+1\n DW T\n ENDP\nM EQU 4\n", "00 05"},
      {"P PROC\nT == M+1\n DW T\n ENDP\nQ PROC\nT == M+2\n DW T\n ENDP\nM EQU 4\n", "00 05 00 06"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.diagnostics, Diags{});
    EXPECT_FALSE(Contains(r.out, "Internal error")) << r.out;
    EXPECT_EQ(Hex(r.code), c.hex);
  }
}

struct ErrorCase {
  const char* source;
  Diags diags;
};

TEST(ControlErrors, AreReportedAndTheRunGoesOn) {
  const ErrorCase cases[] = {
      {" ORG 65537\nL NOP\n ERROR L-1\n", {"134@1"}},
      {" ORG -1\n ERROR *-$FFFF\n", {"134@1"}},
      {"N EQU 1\nN EQU 2\n ERROR N-1\n", {"119@2"}},  // the first value stays
      {"T EQU 1\nP PROC\nT == 5\n ENDP\n", {"119@3"}},
      {" EQU 5\n", {"143@1"}},
      {" = 5\n", {"143@1"}},
      {"P PROC\nT == 5\n DB T\n ENDP\n DB T\n", {"136@5"}},  // released at ENDP
      {" ENDS\n", {"132@1"}},
      // The inner SECTION counts a level of its own and moves the location.
      {" SECTION $80\n SECTION $90\n ENDS\n ERROR *-$90\n ENDS\n ERROR *-$100\n", {"130@2"}},
      {" SECTION -1\n ENDS\n", {"125@1"}},
      {" SECTION 65537\n ENDS\n", {"125@1"}},
      {" ORG $2000\n DS 5\n ERROR *-$2000\n", {"100@3"}},
      {" NOP\n ERROR FWD-5\nFWD EQU 6\n", {"100@2"}},
      {" DEFINE 5\n", {"127@1", "104@1"}},  // the 5 is left for the end check
      {" LIST MAYBE\n", {"114@1"}},
      {" LIST 5\n", {"114@1"}},
      {" TRUNC 1\n", {"128@1"}},
      {" TRUNC MAYBE\n", {"128@1"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.codeFileExists);
    EXPECT_EQ(r.diagnostics, c.diags);
    EXPECT_FALSE(Contains(r.err, "*** Fatal error")) << r.err;
  }
}

TEST(ControlErrors, ReportsShowTheirSubject) {
  struct Case {
    const char* source;
    const char* part;
  };
  const Case cases[] = {
      {"N EQU 1\nN EQU 2\n", "* Error 119 at prog.asm(2), <N> "},
      {" ORG $2000\n DS 5\n ERROR *-$2000\n", "* Error 100 at prog.asm(3), <5 ($00000005)> "},
      {" ERROR *-$2000\n", "* Error 100 at prog.asm(1), <-7936 ($ffffe100)> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_TRUE(Contains(r.err, c.part)) << r.err;
  }
  // A value that only became known later has no subject.
  AssemblyResult r = Assemble(" NOP\n ERROR FWD-5\nFWD EQU 6\n");
  EXPECT_TRUE(Contains(r.err, "* Error 100 at prog.asm(2), ")) << r.err;
  EXPECT_FALSE(Contains(r.err, "<")) << r.err;
}

TEST(ControlErrors, FatalOnesEndTheRun) {
  const ErrorCase cases[] = {
      {"P PROC\n ENDP Q\n DB FWD\n", {"212@2"}},
      {"P PROC\nP: ENDP\n DB FWD\n", {"211@2"}},
      {" ENDP\n DB FWD\n", {"210@1"}},
      // Reported at the INCLUDE line, though the line is finished first.
      {" INCLUDE\n DB FWD\n", {"204@1"}},
      {" NOP\n INCLUDE \"\"\n DB FWD\n", {"204@2"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.diagnostics, c.diags);  // no 136 for FWD: the run has ended
    EXPECT_TRUE(Contains(r.err, "*** Fatal error")) << r.err;
    EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
  }
}

// The main file is a source file too: ending inside a PROC it opened is the
// fatal 209 at its end, before the end of the pass is reached.
TEST(ControlErrors, ProcLeftOpenEndsTheRunAtTheEndOfTheFile) {
  AssemblyResult r = Assemble("P PROC\n NOP\n");
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(DiagnosticNumbers(r.diagnostics), Diags{"209"});
  EXPECT_TRUE(Contains(r.err, "* Error 209 at prog.asm(")) << r.err;
  EXPECT_TRUE(Contains(r.err, "*** Fatal error")) << r.err;
  EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
}

TEST(ControlSections, BelongToTheFileThatOpensThem) {
  // Left open at the end of an include file: 131 there, and the includer
  // goes on outside any section.
  AssemblyResult open =
      Assemble(" INCLUDE inc.asm\n DB 1\n", {".B"}, {{"inc.asm", " SECTION $80\n"}});
  EXPECT_EQ(DiagnosticNumbers(open.diagnostics), Diags{"131"});
  EXPECT_TRUE(Contains(open.err, "* Error 131 at inc.asm(")) << open.err;
  EXPECT_EQ(open.exitCode, 7);

  // Closed in another file: 132 at that ENDS, and the section is closed.
  AssemblyResult other =
      Assemble(" SECTION $80\n INCLUDE inc.asm\n", {".B"}, {{"inc.asm", " ENDS\n"}});
  EXPECT_EQ(other.diagnostics, Diags{"132@1"});
  EXPECT_TRUE(Contains(other.err, "* Error 132 at inc.asm(1)")) << other.err;
  EXPECT_EQ(other.exitCode, 7);

  // Left open at the end of the main file: one 131.
  AssemblyResult main = Assemble(" SECTION $80\n");
  EXPECT_EQ(DiagnosticNumbers(main.diagnostics), Diags{"131"});
}

TEST(ControlOperands, AddressesThatMustBeKnownAtTheirLine) {
  struct Case {
    const char* source;
    std::vector<std::string> diags;
  };
  const Case cases[] = {
      {" ORG FWD\nFWD EQU $100\n", {"168@1"}},
      {" ORG STRAT\nSTART NOP\n", {"168@1", "136@1"}},
      // The section starts at 0, so that its names still have addresses.
      {" ORG $100\n SECTION RAM\nV DS 1\n ENDS\nRAM EQU $80\n", {"169@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.diagnostics, c.diags) << r.err;
    EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
  }
}

TEST(ControlOperands, UndefTakesAConditionalNameAway) {
  AssemblyResult r = Assemble(
      " DEFINE DEBUG\n DEFINE TRACE\n UNDEF DEBUG\n UNDEF NEVER\n IFDEF DEBUG\n DB 1\n ENDIF\n"
      " IFDEF TRACE\n DB 2\n ENDIF\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Hex(r.code), "02");
  // A name given with /D goes too.
  r = Assemble(" UNDEF OPT\n IFDEF OPT\n DB 1\n ENDIF\n DB 3\n", {".B", "/DOPT"});
  EXPECT_EQ(Hex(r.code), "03");
  r = Assemble(" UNDEF\n");
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"170@1"});
}

}  // namespace
}  // namespace mc6800::test
