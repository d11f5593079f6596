// The syntax a source's first lines show: each dialect's giveaways, the
// signs that outrank others, and the native syntax when none is sure.
#include "asm/syntax_guess.h"

#include <gtest/gtest.h>

#include <string>

namespace mc6800::test {
namespace {

struct GuessCase {
  const char* what;
  std::string text;
  const char* syntax;
  bool sure;
  uint32_t line;
};

TEST(SyntaxGuess, EachDialectByItsGiveaways) {
  const GuessCase cases[] = {
      {"crasm CPU", "; a monitor\n\tcpu\t6800\n\t* = $1000\n\tdb 1\n", "crasm", true, 2},
      {"crasm origin", "\t* = $1000\nstart\tldaa #1\n", "crasm", true, 1},
      {"crasm DUMMY", "\tdummy\nv\tds 2\n\tcode\n", "crasm", true, 1},
      {"crasm ASC", "msg\tasc \"hi\"\n", "crasm", true, 1},
      {"TASM dot", "\t.org $1000\nloop:\tldaa #1\n", "tasm", true, 1},
      {"TASM #include", "#include \"board.inc\"\n\t.org $1000\n", "tasm", true, 1},
      {"TASM *= alone", "*=$1000\n\tldaa #1\n", "tasm", false, 1},
      {"as02 bss", "\tbss\n\torg $80\nbuf\tds 2\n\tcode\n", "as02", true, 1},
      {"classic NAM", "\tNAM\tMIKBUG\n* comment\n\tORG $E000\n", "motorola", true, 1},
      {"classic split", "\tORG $E000\n\tLDA A #1\n", "motorola", true, 2},
      {"classic FCB", "* a table\nT\tFCB\t1,2\n", "motorola", true, 2},
      // crasm has no ORG: its CPU line is then the classic syntax's.
      {"classic CPU", "\tCPU 6800\n\tORG $1000\nSTART\tLDAA #1\n\tLDAA ,X\n", "motorola", false, 1},
      {"classic opt", "\topt c,l\n\tldaa #1\n", "motorola", false, 1},
      {"native SECTION", " SECTION $80\nV DS 2\n ENDS\n FCB 1\n", "native", true, 1},
      {"native plain", "; code\n ORG $100\n LDAA #1\n DB 2\n", "native", false, 4},
      {"nothing", "", "native", false, 0},
      // '*' comment lines are the native syntax's too.
      {"star comments", "* one\n* two\n* three\n ORG $100\n NOP\n", "native", false, 0},
      // Many DB lines weigh no more than one against crasm's CPU.
      {"CPU over DB",
       "\tcpu 6800\n" + std::string(40, ' ') + "\n" +
           [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "\tdb 1\n";
             return s;
           }(),
       "crasm", true, 1},
      // Small letters alone decide nothing.
      {"small letters", " org $100\n ldaa #1\n staa 2\n rts\n nop\n inx\n", "native", false, 0},
  };
  for (const GuessCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SyntaxGuess g = GuessSyntax(c.text);
    ASSERT_NE(g.syntax, nullptr);
    EXPECT_EQ(g.syntax->name, c.syntax);
    EXPECT_EQ(g.sure, c.sure);
    EXPECT_EQ(g.line, c.line);
  }
}

TEST(SyntaxGuess, FarLinesOnlyWhileNothingIsSure) {
  // A classic sign after the first fifty lines still counts when nothing
  // sure came before it...
  std::string text;
  for (int i = 0; i < 60; ++i) text += " LDX #1\n";
  text += "BUF RMB 2\n";
  SyntaxGuess g = GuessSyntax(text);
  EXPECT_EQ(g.syntax->name, "motorola");
  EXPECT_EQ(g.line, 61u);
  // ...but not past a sure sign of the first lines.
  g = GuessSyntax(" SECTION $80\n ENDS\n" + text);
  EXPECT_EQ(g.syntax->name, "native");
}

}  // namespace
}  // namespace mc6800::test
