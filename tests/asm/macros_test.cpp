// Macros and REPT blocks: definitions, calls and their arguments, unique
// labels, NARG, MEXIT, nesting, REPT, both syntaxes, and every error. With .B
// the code starts at $0100 (0 in the classic syntax); after an error the
// location is checked with "ERROR *-expected".
#include "asm/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

struct MacroCase {
  const char* source;
  const char* bytes;  // expected code; with errors only its length can be seen
  std::vector<std::string> diags;
  const char* errText = "";  // a piece of standard error that must appear
};

void CheckCases(const std::vector<MacroCase>& cases) {
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(c.source);
    ExpectAssembly(c.source, c.bytes, c.diags, c.errText);
  }
}

TEST(Macros, CallsPutTheirArgumentsIn) {
  CheckCases({
      {"M MACRO\n LDAA #\\1\n ENDM\n M 5\n", "86 05", {}},
      // A missing argument is empty; arguments are text, put in anywhere.
      {"M MACRO\n DB 1\\2\n ENDM\n M 9\n", "01", {}},
      {"M MACRO\n DB \\1\\2\n ENDM\n M 1,2\n", "0C", {}},
      {"M MACRO\n DB '\\1'\n ENDM\n M AB\n", "41 42", {}},
      // <...> holds commas; a quoted argument keeps its commas too.
      {"M MACRO\n DB \\1\n ENDM\n M <1,2>\n", "01 02", {}},
      {"M MACRO\n DB \\1\n ENDM\n M 'A,B'\n", "41 2C 42", {}},
      {"M MACRO\n DB \\2\n ENDM\n M 1 , 7 ; the comment\n", "07", {}},
      // NARG counts the arguments given, empty ones too.
      {"N MACRO\n DB NARG\n ENDM\n N\n N 1\n N 1,2,3\n N ,\n", "00 01 03 02", {}},
      // \ followed by a blank is the remainder operator, as outside.
      {"M MACRO\n DB \\1 \\ 2\n ENDM\n M 7\n", "01", {}},
      // A label on the call line is the address of the expansion.
      {"M MACRO\n NOP\n ENDM\nHERE M\n DW HERE\n", "01 01 00", {}},
      // The name is global, letter case as for other names.
      {"Print MACRO\n NOP\n ENDM\n PRINT\n print\n", "01 01", {}},
  });
}

TEST(Macros, UniqueLabelsNestingAndBlocks) {
  CheckCases({
      // \@ is new in each expansion.
      {"D MACRO\nL\\@ DECA\n BNE L\\@\n ENDM\n D\n D\n", "4A 26 FD 4A 26 FD", {}},
      // Macros call macros.
      {"A MACRO\n DB \\1\n ENDM\nB MACRO\n A \\1+1\n A \\1+2\n ENDM\n B 10\n", "0B 0C", {}},
      // IF inside a macro, and MEXIT (also inside an IF: the IF ends with it).
      {"M MACRO\n IF \\1\n DB 1\n ELSE\n DB 2\n ENDIF\n ENDM\n M 0\n M 1\n", "02 01", {}},
      {"M MACRO\n DB 1\n IF \\1\n MEXIT\n ENDIF\n DB 2\n ENDM\n M 1\n M 0\n", "01 01 02", {}},
      {"M MACRO\n DB 1\n EXITM\n DB 2\n ENDM\n M\n", "01", {}},  // crasm's spelling
      // A macro that defines a macro, when it is expanded.
      {"O MACRO\nI MACRO\n DB 9\n ENDM\n ENDM\n O\n I\n", "09", {}},
      // A call in a skipped block expands nothing.
      {"M MACRO\n NOP\n ENDM\n IF 0\n M\n ENDIF\n M\n", "01", {}},
      // PROC inside a macro.
      {"M MACRO\nP PROC\nL NOP\n BRA L\n ENDP\n ENDM\n M\n", "01 20 FD", {}},
  });
}

TEST(Macros, RepeatBlocks) {
  CheckCases({
      {" REPT 3\n DB 7\n ENDR\n", "07 07 07", {}},
      {" REPT 0\n DB 7\n ENDR\n NOP\n", "01", {}},
      {" REPT 2\n REPT 2\n INCA\n ENDR\n DECA\n ENDR\n", "4C 4C 4A 4C 4C 4A", {}},
      {"M MACRO\n REPT \\1\n NOP\n ENDR\n ENDM\n M 2\n M 1\n", "01 01 01", {}},
      {"N EQU 2\n REPT N*2\n NOP\n ENDR\n", "01 01 01 01", {}},
      // MEXIT leaves the REPT block it stands in together with the macro.
      {"M MACRO\n REPT 3\n DB 1\n MEXIT\n ENDR\n DB 2\n ENDM\n M\n", "01", {}},
  });
}

TEST(Macros, Errors) {
  CheckCases({
      {"M MACRO\n DB \\0\n ENDM\n", "", {"153@2"}},
      {" MACRO\n NOP\n ENDM\n", "", {"157@1"}},
      {"NOP MACRO\n ENDM\n", "", {"151@1"}, "<NOP> A macro cannot take the name"},
      {"ORG MACRO\n ENDM\n", "", {"151@1"}},
      {"CMP MACRO\n ENDM\n", "", {"151@1"}},  // CMP A in the classic syntax
      {"M MACRO\n ENDM\nM MACRO\n ENDM\n", "", {"152@3"}, "<M, defined at prog.asm(1)>"},
      {" FOO\nFOO MACRO\n NOP\n ENDM\n", "", {"103@1", "150@2"}, "<FOO used at prog.asm(1)>"},
      {" ENDM\n", "", {"155@1"}},
      {" ENDR\n", "", {"156@1"}},
      {" MEXIT\n", "", {"154@1"}},
      {" REPT -1\n NOP\n ENDR\n", "", {"141@1"}},
      {" REPT FWD\n NOP\n ENDR\nFWD EQU 1\n", "", {"141@1"}},
      // A second expansion that defines the same plain label: the report
      // stands at the macro's line and names the call.
      {"M MACRO\nL NOP\n ENDM\n M\n M\n",
       "01 01",
       {"119@2"},
       "<L> Symbol already defined\n  in expansion of macro M at prog.asm(5)\n"},
      // IF blocks close within the expansion.
      {"M MACRO\n IF 1\n ENDM\n M\n",
       "",
       {"205@3"},
       "<IF in line 2> IF without ENDIF at end of file\n  in expansion of macro M at prog.asm(4)"},
      // A definition must end in its file (the ERROR line the check adds is
      // the third line, taken into the body).
      {"M MACRO\n NOP\n", "", {"218@4"}, "<MACRO in line 1> MACRO without ENDM at end of file"},
      {" REPT 2\n NOP\n", "", {"219@4"}, "<REPT in line 1> REPT without ENDR"},
      // A macro that calls itself stops at the depth limit, naming the chain.
      {"R MACRO\n R\n ENDM\n R\n", "", {"220@2"}, "<R x256> Macro calls nested too deeply"},
      // Expansions without end stop too.
      {" REPT 5000000\n NOP\n ENDR\n", "", {"221@1"}},
      {" REPT 3000\n REPT 3000\n ENDR\n ENDR\n", "", {"221@2"}},
  });
}

TEST(Macros, LimitsOnArgumentsTextAndReports) {
  const std::string arg1024(1024, '1'), arg1025(1025, '1'), letters(1000, 'A');
  std::string manyArgs;
  for (int i = 0; i < 100; ++i) manyArgs += "\\1";
  CheckCases({
      // An argument of 1024 characters is taken; one longer is not, and
      // the call is not expanded.
      {("M MACRO\n DB 1\n ENDM\n M " + arg1024 + "\n M " + arg1025 + "\n").c_str(),
       "01",
       {"158@5"},
       "<M> Macro argument longer than 1024 characters"},
      // A macro that doubles its argument at every level stops there.
      {"R MACRO\n R \\1\\1\n ENDM\n R X\n", "", {"158@2"}, "in expansion of macro R"},
      // Text: a long line repeated often, by REPT or through a macro.
      {(" REPT 300000\n; " + letters + "\n ENDR\n").c_str(), "", {"223@1"}},
      {("M MACRO\n ; " + manyArgs + "\n ENDM\n REPT 3000\n M " + letters + "\n ENDR\n").c_str(),
       "",
       {"223@2"},
       "Too much text from macro and REPT expansions\n  in expansion of macro M at prog.asm(5)"},
  });
}

// An error repeated in every repetition is reported until the reports from
// expansions reach their limit, which is fatal at the last one's place.
TEST(Macros, ReportsFromExpansionsStopAtTheirLimit) {
  AssemblyResult r = Assemble(" REPT 20000\n BOGUS\n ENDR\n");
  std::vector<std::string> want(10000, "103@2");
  want.push_back("222@2");
  EXPECT_EQ(r.diagnostics, want);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_TRUE(Contains(r.err,
                       "* Error 222 at prog.asm(2), Too many diagnostics from macro and "
                       "REPT expansions"));
  // Reports outside expansions do not count.
  std::string source;
  for (int i = 0; i < 10005; ++i) source += " BOGUS\n";
  r = Assemble(source);
  EXPECT_EQ(r.diagnostics.size(), 10005u);
  EXPECT_FALSE(Contains(r.err, "Error 222"));
}

// R calls itself `depth` times below the call in line 8; the innermost
// expansion reports 103 at line 5, through depth + 1 calls.
std::string Recursion(int depth) {
  return "R MACRO\n IF \\1\n R \\1-1\n ELSE\n BOGUS\n ENDIF\n ENDM\n R " + std::to_string(depth) +
         "\n";
}

// The note lines of a report through `calls` calls, as a deep chain is
// shown: at most four innermost and four outermost, the rest counted.
std::string NotesOf(int calls, const std::string& inner, const std::string& outer,
                    const std::string& skipped) {
  std::vector<std::string> notes(static_cast<size_t>(calls - 1), inner);
  notes.push_back(outer);
  std::string text;
  for (int i = 0; i < calls; ++i) {
    if (calls > 9 && i == 4) {
      text += skipped + "(" + std::to_string(calls - 8) + " more expansions not shown)\n";
      i = calls - 5;
      continue;
    }
    text += notes[static_cast<size_t>(i)] + "\n";
  }
  return text;
}

TEST(Macros, ADeepChainShowsItsEndsAndCountsTheCallsBetween) {
  for (int depth : {7, 8, 9, 20, 200}) {
    SCOPED_TRACE(depth);
    AssemblyResult r = Assemble(Recursion(depth));
    EXPECT_EQ(r.diagnostics, std::vector<std::string>{"103@5"});
    EXPECT_EQ(r.err, "* Error 103 at prog.asm(5), Unknown instruction or directive\n" +
                         NotesOf(depth + 1, "  in expansion of macro R at prog.asm(3)",
                                 "  in expansion of macro R at prog.asm(8)", "  "));
    r = Assemble(Recursion(depth), {".B", "--diag=gnu"});
    EXPECT_EQ(r.err,
              "prog.asm:5:2: error 103: Unknown instruction or directive\n" +
                  NotesOf(depth + 1, "prog.asm:3:2: note: in expansion of macro 'R'",
                          "prog.asm:8:2: note: in expansion of macro 'R'", "prog.asm:3:2: note: "));
  }
}

TEST(Macros, InAnIncludeFile) {
  AssemblyResult r =
      Assemble(" INCLUDE defs.inc\n P 4\n", {".B"}, {{"defs.inc", "P MACRO\n LDAB #\\1\n ENDM\n"}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Hex(r.code), "C6 04");
  // A definition that does not end in its file.
  r = Assemble(" INCLUDE defs.inc\n NOP\n ENDM\n", {".B"}, {{"defs.inc", "P MACRO\n NOP\n"}});
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"218@3"}) << r.err;
  EXPECT_NE(r.err.find("at defs.inc(3)"), std::string::npos) << r.err;
}

TEST(Macros, TheClassicSyntax) {
  const std::vector<std::string> classic = {".B", "--syntax=motorola"};
  struct Case {
    const char* source;
    const char* bytes;
  };
  const Case cases[] = {
      {"PRINT MACRO\n LDX #\\1\n ENDM\n PRINT MSG the rest is comment\nMSG FCB 1\n", "CE 00 03 01"},
      // <...> may hold a blank, where a blank ends the operand field.
      {"M MACRO\n FCC /\\1/\n ENDM\n M <A B>\n", "41 20 42"},
      {"M MACRO\n LDA A #\\1\n ENDM\n M 'X\n", "86 58"},
      // MACRO in column 1 is a label.
      {"MACRO EQU 5\n LDA A #MACRO\n", "86 05"},
      {" REPT 2\n NOP\n ENDR\n", "01 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, classic);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Hex(r.code), c.bytes);
  }
}

TEST(MacroText, ArgumentsAreSplitAsWritten) {
  struct Case {
    const char* text;
    bool classic;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", false, {}},
      {"  ; a comment", false, {}},
      {"a", false, {"a"}},
      {" a , b ", false, {"a", "b"}},
      {"a,,c", false, {"a", "", "c"}},
      {",", false, {"", ""}},
      {"<a, b>,c", false, {"a, b", "c"}},
      {"<a<b>c>", false, {"a<b>c"}},
      {"x<y,z", false, {"x<y", "z"}},  // '<' inside an argument is an operator
      {"'a,b',\"c;d\"", false, {"'a,b'", "\"c;d\""}},
      {"a b ; c", false, {"a b"}},
      {"a,b comment", true, {"a", "b"}},
      {"<a b>,c rest", true, {"a b", "c"}},
      {"',,'x", true, {"',", "'x"}},  // a classic character constant, one character
      // A comment after the call holds no argument.
      {" ; comment", true, {}},
      {"5 ; comment", true, {"5"}},
      {"5;comment", true, {"5"}},
      {"1,  2 comment", true, {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitMacroArguments(c.text, *FindSyntax(c.classic ? "motorola" : "native")), c.args);
  }
}

TEST(MacroText, SubstitutionAndTheOperationWord) {
  const std::vector<std::string> args = {"X", "", "ZZ"};
  const Syntax& native = *FindSyntax("native");
  EXPECT_EQ(SubstituteArguments("L\\@ LDA \\1+\\2\\3 \\9", args, "_7", native), "L_7 LDA X+ZZ ");
  EXPECT_EQ(SubstituteArguments(" DB NARG,narg,NARGS,XNARG", args, "", native),
            " DB 3,3,NARGS,XNARG");
  EXPECT_EQ(SubstituteArguments("\\ 2 \\x", args, "", native), "\\ 2 \\x");
  // The number of arguments is \# in crasm and \0 in as02, where \? is the
  // expansion's suffix too.
  EXPECT_EQ(SubstituteArguments(" DB \\#,\\0 L\\?", args, "_7", *FindSyntax("crasm")),
            " DB 3, L\\?");
  EXPECT_EQ(SubstituteArguments(" DB \\#,\\0 L\\?", args, "_7", *FindSyntax("as02")),
            " DB \\#,3 L_7");
  EXPECT_EQ(OperationWord(" endm"), "ENDM");
  EXPECT_EQ(OperationWord("LABEL\tENDM ; c"), "ENDM");
  EXPECT_EQ(OperationWord(" .ENDM"), "ENDM");
  EXPECT_EQ(OperationWord("ENDM"), "");  // in column 1: a label
  EXPECT_EQ(OperationWord("* ENDM"), "");
  EXPECT_EQ(OperationWord(" ENDMX"), "ENDMX");
  EXPECT_EQ(OperationWord(" ENDM,"), "");
}

}  // namespace
}  // namespace mc6800::test
