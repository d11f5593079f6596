// The line loop of the assembly pass: line shapes, labels, the dispatch of
// the operation field, and conditional assembly with IF / IFDEF / IFNDEF /
// ELSE / ENDIF. With .B and no ORG the code starts at $0100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

using Diags = std::vector<std::string>;
using Files = std::vector<std::string>;
using Args = std::vector<std::string>;

struct CodeCase {
  const char* source;
  const char* hex;
  Args args = {".B"};
  std::vector<SourceFile> extra = {};
};

TEST(LoopConditionals, AssembleExactlyTheActiveLines) {
  const CodeCase cases[] = {
      // Nested in a skipped block: skipped, and its ELSE does not wake it.
      {" IF 0\n IF 1\n DB 1\n ELSE\n DB 2\n ENDIF\n ELSE\n DB 3\n ENDIF\n", "03"},
      {" IF 1\n IF 0\n DB 1\n ELSE\n DB 2\n ENDIF\n ENDIF\n", "02"},
      // A repeated ELSE toggles again.
      {" IF 1\n DB 1\n ELSE\n DB 2\n ELSE\n DB 3\n ENDIF\n", "01 03"},
      {" IF 2-2\n DB 1\n ENDIF\n IF -1\n DB 2\n ENDIF\n", "02"},
      // The rest of an IF line in a skipped region is not read.
      {" IF 0\n IF 1 2 3 )\n ENDIF\n ENDIF\n DB 1\n", "01"},
      // Unknown words and actionless directives are not reported when skipped.
      {" IF 0\n FOO 1\n RADIX 16\n ENDIF\n DB 1\n", "01"},
      {" IF 1\n ENDIF ; a comment is no text\n DB 1\n", "01"},
      // A label on an active IF line is defined before the condition.
      {"L IF 1\n NOP\n ENDIF\n DW L\n", "01 01 00"},
      {"L IF L-$100\n DB 1\n ENDIF\n DB 2\n", "02"},
      // Definedness conditions read every operand.
      {" IFDEF A | B\n DB 1\n ENDIF\n", "01", {".B", "/DA"}},
      {" IFDEF B & A\n DB 1\n ENDIF\n DB 2\n", "02", {".B", "/DA"}},
      {" IFNDEF A\n DB 1\n ENDIF\n DB 2\n", "02", {".B", "/DA"}},
      {" IFDEF !B & (A | B)\n DB 1\n ENDIF\n", "01", {".B", "/DA"}},
      {" IFDEF FOO\n DB 1\n ELSE\n DB 2\n ENDIF\n", "01", {".B", "/DFOO"}},
      {" IFDEF FOO\n DB 1\n ELSE\n DB 2\n ENDIF\n", "02"},
      {" IFDEF FOO\n DB 1\n ENDIF\n", "01", {".B", "/Dfoo"}},
      {" DEFINE FOO\n IFDEF FOO\n DB 1\n ENDIF\n", "01"},
      // An included file has its own nesting.
      {" IF 1\n INCLUDE inc.asm\n DB 1\n ENDIF\n",
       "01",
       {".B"},
       {{"inc.asm", " IF 0\n DB 2\n ENDIF\n"}}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args, c.extra);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.diagnostics, Diags{});
    EXPECT_EQ(Hex(r.code), c.hex);
  }
}

TEST(LoopLines, LabelsAndOperationsAreTakenApart) {
  const CodeCase cases[] = {
      {"L\n DW L\n", "01 00"},
      {"L: DB 1\n DW L\n", "01 01 00"},
      {"L ; a label and a comment\n DW L\n", "01 00"},
      {"* comment\n; comment\n\n DB 1\n", "01"},
      {"P PROC\nL:\n ENDP\n DW L\n", "01 00"},  // with ':' global inside PROC
      {" .NOP\n", "01"},
      {".DB 1\n", "01"},
      {" DB 1\n END garbage ) here\n DB 2\n", "01 02"},  // END ends only its line
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args, c.extra);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.diagnostics, Diags{});
    EXPECT_EQ(Hex(r.code), c.hex);
  }
}

TEST(LoopLines, DotOrgActsAsOrg) {
  struct Case {
    const char* source;
    const char* file;
  };
  const Case cases[] = {
      {" .ORG 100H\n NOP\n", "prog.cmd"},
      {".ORG 100H\n NOP\n", "prog.cmd"},
      {" .ORG $8000\n NOP\n", "prog.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLeft, (Files{"prog.asm", c.file}));
    EXPECT_EQ(Hex(r.code), "01");
  }
}

struct ErrorCase {
  const char* source;
  Diags diags;
  Args args = {".B"};
};

TEST(LoopErrors, AreReportedWhereTheyArise) {
  const ErrorCase cases[] = {
      {" IF 1\n ENDIF X\n", {"104@2"}},
      {" IF 1\n ELSE X\n ENDIF\n", {"104@2"}},
      {" IF 0\n ELSE X\n ENDIF\n", {"104@2"}},
      {" IF 0\n IF 0\n ENDIF X\n ENDIF\n", {"104@3"}},
      {" IF 0\n IF 0\n ELSE X\n ENDIF\n ENDIF\n", {"104@3"}},
      // Nothing on a skipped line is defined.
      {" IF 0\nL NOP\n ENDIF\n DW L\n", {"136@4"}},
      {" IF 0\nX = 5\n ENDIF\n DW X\n", {"136@4"}},
      {" IF 0\nX EQU 5\n ENDIF\n DW X\n", {"136@4"}},
      // A name alone in column 1 inside a PROC is local.
      {"P PROC\nL\n ENDP\n DW L\n", {"136@4"}},
      {" .FOO\n", {"126@1", "103@1"}},
      {" IF 0\n .FOO\n ENDIF\n", {"126@2"}},
      {"1 NOP\n ERROR *-$100\n", {"102@1"}},  // the line is skipped
      {" IF 0\n1 NOP\n ENDIF\n", {"102@2"}},
      {" RADIX 16\n", {"103@1"}},
      {" CMD\n", {"103@1"}},
      {" PGM\n", {"103@1"}},
      {" OBJ\n", {"103@1"}},
      {" BIN\n", {"103@1"}},
      {" FOO 1,2\n", {"103@1"}},
      {" IFDEF (A\n DB 1\n ENDIF\n", {"110@1"}, {".B", "/DA"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.codeFileExists);
    EXPECT_EQ(r.diagnostics, c.diags);
    EXPECT_FALSE(Contains(r.err, "*** Fatal error")) << r.err;
  }
}

TEST(LoopErrors, BrokenBlockStructureIsFatal) {
  const ErrorCase cases[] = {
      {" IF FWD\n ENDIF\nFWD EQU 1\n", {"214@1"}},
      {" ELSE\n DB FWD\n", {"207@1"}},
      {" ENDIF\n DB FWD\n", {"206@1"}},
      // A PROC in a skipped block is not opened.
      {" IF 0\nP PROC\n ENDIF\n ENDP\n", {"210@4"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.diagnostics, c.diags);
    EXPECT_TRUE(Contains(r.err, "*** Fatal error")) << r.err;
    EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
  }
}

TEST(LoopErrors, EachFileClosesItsOwnBlocks) {
  // An IF left open in the main file.
  AssemblyResult main = Assemble(" IF 1\n NOP\n");
  EXPECT_EQ(DiagnosticNumbers(main.diagnostics), Diags{"205"});
  EXPECT_TRUE(Contains(main.err, "* Error 205 at prog.asm(")) << main.err;
  EXPECT_EQ(main.exitCode, 7);

  // An IF left open in an include file is fatal at that file's end, even
  // though the includer would close it.
  AssemblyResult inc =
      Assemble(" INCLUDE inc.asm\n ENDIF\n", {".B"}, {{"inc.asm", " IF 1\n NOP\n"}});
  EXPECT_EQ(DiagnosticNumbers(inc.diagnostics), Diags{"205"});
  EXPECT_TRUE(Contains(inc.err, "* Error 205 at inc.asm(")) << inc.err;
  EXPECT_TRUE(Contains(inc.err, "*** Fatal error")) << inc.err;
  EXPECT_EQ(inc.exitCode, 7);

  // An include file cannot close the includer's IF.
  AssemblyResult endif =
      Assemble(" IF 1\n INCLUDE inc.asm\n ENDIF\n", {".B"}, {{"inc.asm", " ENDIF\n"}});
  EXPECT_EQ(endif.diagnostics, Diags{"206@1"});
  EXPECT_TRUE(Contains(endif.err, "* Error 206 at inc.asm(1)")) << endif.err;
}

}  // namespace
}  // namespace mc6800::test
