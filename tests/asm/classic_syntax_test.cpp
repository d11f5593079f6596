// The classic Motorola syntax (--syntax=motorola): fields separated by
// blanks, the operand ending at a blank, the accumulator as a field of its
// own, its directives and constants; and the addressing control of both
// syntaxes ('<', '>', --two-pass). Before the first ORG the classic
// location counter is 0, with a code form given or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/assemble.h"

namespace mc6800::test {
namespace {

using Diags = std::vector<std::string>;
using Args = std::vector<std::string>;

const Args kClassic = {".B", "--syntax=motorola"};

struct CodeCase {
  const char* source;
  const char* hex;
  Args args = kClassic;
  std::vector<SourceFile> extra = {};
};

void ExpectCode(const CodeCase& c) {
  SCOPED_TRACE(c.source);
  AssemblyResult r = Assemble(c.source, c.args, c.extra);
  EXPECT_EQ(r.diagnostics, Diags{}) << r.err;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Hex(r.code), c.hex);
}

TEST(ClassicFields, TheAccumulatorIsAFieldOfItsOwn) {
  const CodeCase cases[] = {
      {" LDA A #1\n LDA B #2\n", "86 01 C6 02"},
      {" STA B 0,X\n STA A X\n", "E7 00 A7 00"},
      {" PSH A\n PSH B\n PUL A\n PUL B\n", "36 37 32 33"},
      {" ASL A\n CLR B\n NEG A\n TST B\n", "48 5F 40 5D"},
      {" ADC A #1\n ADD B #2\n AND A #3\n BIT B #4\n CMP A #5\n EOR B #6\n",
       "89 01 CB 02 84 03 C5 04 81 05 C8 06"},
      {" ORA A #1\n SBC B #2\n SUB A #3\n", "8A 01 C2 02 80 03"},
      {" ASR A\n COM B\n DEC A\n INC B\n LSR A\n ROL B\n ROR A\n", "47 53 4A 5C 44 59 46"},
      // The joined names and the one-word names keep working.
      {" LDAA #1\n PSHB\n CLRA\n", "86 01 37 4F"},
      {"\tLDA\tA\t#1\tload one\n", "86 01"},  // tabs separate the fields
      {" lda a #1\n psh b\n", "86 01 37"},    // small letters
      // ASL, CLR and the like still take a memory operand.
      {" ASL $1234\n CLR 5,X\n", "78 12 34 6F 05"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicFields, AfterTheOperandOrAnOperationWithoutOneTheRestIsComment) {
  const CodeCase cases[] = {
      {" SEC  SET CARRY\n", "0D"},
      {" NOP (comment\n RTS + more\n INX , x\n CLC * star\n TAB - minus\n", "01 39 08 0C 16"},
      {" ASL A  SHIFT 12E3 @9 \x80\n", "48"},  // nothing of the comment is read
      {" LDA A #1  ONE 12E3\n", "86 01"},
      {" LDX #$1234 ;comment\n LDX #1;comment\n", "CE 12 34 CE 00 01"},
      {" IF 1\n NOP\n ELSE  THE OTHER CASE\n SWI\n ENDIF  DONE\n", "01"},
      {" IF 0\n SWI\n ELSE  NOW\n NOP\n ENDIF  DONE\n", "01"},
      {"* a comment line\n; another\n\t; and one after a tab\n NOP\n", "01"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicFields, LabelsAndNamesSpelledLikeKeywords) {
  const CodeCase cases[] = {
      // A word in column 1 is a label, whatever it spells.
      {"LIST NOP\nIF NOP\nEND NOP\nERROR NOP\nNEG NOP\nMACRO NOP\n JMP MACRO\n FDB END\n",
       "01 01 01 01 01 01 7E 00 05 00 02"},
      // A and B are symbols wherever they are not an accumulator field.
      {"A EQU 5\nB EQU 6\n LDX #A\n LDA A #B\n FCB A,B\n LDA A A\n CLR A\n",
       "CE 00 05 86 06 05 06 96 05 4F"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicConstants, CharactersOctalBinaryHexadecimalAndTheLocation) {
  const CodeCase cases[] = {
      {" CMP A #'S\n CMP A #';\n CMP B #',\n LDA A #' \n", "81 53 81 3B C1 2C 86 20"},
      {" LDA A #'c'\n LDA B #''\n", "86 63 C6 27"},  // a closing quote is skipped
      {" FCB @21,@377,%1010,$1F,10\n", "11 FF 0A 1F 0A"},
      {"HERE EQU *\n FDB *,HERE\n", "00 00 00 00"},
      // This language's operator precedence: 2+3*4 is 14.
      {" FCB 2+3*4\n", "0E"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicDirectives, DataTextStorageAndListingControls) {
  const CodeCase cases[] = {
      {" FCB 1,,2\n FCB ,3\n", "01 00 02 00 03"},
      {" FDB $1234,5\n", "12 34 00 05"},
      {" FCC 'HI THERE'\n", "48 49 20 54 48 45 52 45"},
      {" FCC /A;B/\n FCC \"X,Y\"\n", "41 3B 42 58 2C 59"},
      {" FCC 3,ABCDEF\n", "41 42 43"},
      {" FCC 4,A B;\n", "41 20 42 3B"},  // the count takes blanks and ';' as they stand
      {" FCC 'AB' and a comment\n", "41 42"},
      {" RMB 2\n FCB 1\n", "00 00 01"},  // zero bytes in the code file
      {" NAM PROG\n TTL SOME TITLE\n STTL MORE\n OPT LIST,NOMEM\n PAGE\n PAG\n SPC 2\n NOP\n",
       "01"},
      // END ends the source: what follows is not read.
      {" NOP\n END\n SWI\n", "01"},
      {"START NOP\n END START\n )))\n", "01"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicDirectives, IncludeIfAndProcWorkAsInTheNativeSyntax) {
  const CodeCase cases[] = {
      {" INCLUDE inc.asm  the definitions\n LDA A #VAL\n",
       "86 07",
       kClassic,
       {{"inc.asm", "VAL EQU 7\n"}}},
      {"VAL EQU 7\n IF VAL-7  never\n SWI\n ENDIF\n NOP\n", "01"},
      {"P PROC\nL NOP\n BRA L\n ENDP\n", "01 20 FD"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicCompleted, WhatTheClassicToolsRead) {
  const CodeCase cases[] = {
      // ",X" with the offset left out is "0,X".
      {" LDAA ,X\n STA A ,X\n JMP ,X\n", "A6 00 A7 00 6E 00"},
      // A list goes on after blanks that follow a comma; a blank elsewhere
      // ends the operand.
      {" FCB 0,0,0,  0,0 COMMENT\n FDB 1,\t2\n", "00 00 00 00 00 00 01 00 02"},
      {" FCB 1 ,2\n LDA A 0, X\n", "01 A6 00"},
      // The carry branches' other names and the logical shift left.
      {" BLO *\n BHS *\n LSLA\n LSLB\n LSL 0,X\n LSL $1234\n LSL A\n",
       "25 FE 24 FE 48 58 68 00 78 12 34 48"},
      // A known value from 0 to 255 takes the direct form; a negative one
      // the extended.
      {" LDAA $FF\n LDAA 255\n LDAA $00FF\n LDAA -1\n STA B 0\n",
       "96 FF 96 FF 96 FF B6 FF FF D7 00"},
      // The MC6800 family's processors change nothing.
      {" CPU 6800\n CPU 6802 THE SMALL ONE\n CPU 6808\n PROCESSOR 6800\n NOP\n", "01"},
      // "=" and "==" define equates; the rest of the line is comment.
      {"PIADB = $8006 B DATA\nX == 5 LOCAL NAME\n LDAA PIADB\n LDAB #X\n", "B6 80 06 C6 05"},
      // After PROC, which takes no operand, the rest is comment.
      {"P1 PROC START OF THE BLOCK\nL NOP\n ENDP\n", "01"},
      // After ENDP a word that is not the procedure's name begins the comment.
      {"P1 PROC\n NOP\n ENDP AND THIS\nP2 PROC\n INX\n ENDP P2 DONE\n", "01 08"},
      // A macro call's comment holds no argument.
      {"MM MACRO\n FCB NARG\n ENDM\n MM ; a comment\n MM 5 ; a comment\n MM 1, 2 TWO\n",
       "00 01 02"},
      // Names are significant beyond 31 characters.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345 EQU 1\nABCDEFGHIJKLMNOPQRSTUVWXYZ_12346 EQU 2\n"
       " LDAA #ABCDEFGHIJKLMNOPQRSTUVWXYZ_12346\n LDAB #abcdefghijklmnopqrstuvwxyz_12345\n"
       " JMP A_LABEL_OF_TWENTY_CHARS\nA_LABEL_OF_TWENTY_CHARS NOP\n",
       "86 02 C6 01 7E 00 07 01"},
      // A quoted INCLUDE name may hold a blank; the quotes are no part of it.
      {" INCLUDE \"my defs.inc\" THE DEFINITIONS\n LDAA #A\n",
       "86 01",
       kClassic,
       {{"my defs.inc", "A EQU 1\n"}}},
      {" INCLUDE 'my defs.inc'\n LDAA #A\n", "86 01", {".B"}, {{"my defs.inc", "A EQU 1\n"}}},
      // Without ORG the code starts at 0, with .B too.
      {"BUF RMB 4\n LDAA #1\n FDB *\n", "00 00 00 00 86 01 00 06"},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(ClassicCompleted, WithoutACodeFormTheCodeStartsAtZero) {
  AssemblyResult r = Assemble("BUF RMB 4\n LDAA #1\n FDB *\n", {"--syntax=motorola"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Hex(r.code), "00 00 00 00 86 01 00 06");
  // A first ORG before any code still chooses the form by its address.
  r = Assemble("* CMD\n ORG $100\n NOP\n", {"--syntax=motorola"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(std::find(r.filesLeft.begin(), r.filesLeft.end(), "prog.cmd"), r.filesLeft.end());
  // The native syntax still needs an origin.
  r = Assemble("L NOP\n", {});
  EXPECT_EQ(r.diagnostics, Diags{"213@1"});
}

TEST(ClassicCompleted, AnotherProcessorIsRefusedByName) {
  for (const char* cpu : {"6801", "6809", "Z80"}) {
    SCOPED_TRACE(cpu);
    AssemblyResult r = Assemble(std::string(" CPU ") + cpu + "\n NOP\n", kClassic);
    EXPECT_EQ(r.diagnostics, Diags{"159@1"});
    EXPECT_NE(r.err.find(std::string("<") + cpu + ">"), std::string::npos) << r.err;
  }
}

TEST(ClassicDirectives, EndInAnIncludeFileEndsEverything) {
  AssemblyResult r =
      Assemble(" NOP\n INCLUDE inc.asm\n SWI\n", kClassic, {{"inc.asm", " INX\n END\n DEX\n"}});
  EXPECT_EQ(r.diagnostics, Diags{}) << r.err;
  EXPECT_EQ(Hex(r.code), "01 08");
}

TEST(ClassicSyntax, Errors) {
  const struct {
    const char* source;
    const char* bytes;
    Diags diags;
  } cases[] = {
      {" CMP A\n", "", {"109@1"}},          // the operand is missing
      {" LDA A #'\n", "86 00", {"109@1"}},  // a character constant at the line's end
      {" PSH\n", "", {"103@1"}},           {" FCC 'ABC\n", "41 42 43", {"117@1"}},
      {" FCC\n", "", {"109@1"}},           {" FCC 5,AB\n", "41 42", {"109@1"}},
      {" FCB 1,\n", "01", {"109@1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(
        c.source + std::string(" ERROR *-") + std::to_string(ByteCount(c.bytes)) + "\n", kClassic);
    EXPECT_EQ(r.diagnostics, c.diags) << r.err;
    EXPECT_EQ(r.exitCode, 7);
  }
}

TEST(NativeSyntax, StaysAsItWasWithoutTheOption) {
  // The classic directives and fields are not the native syntax's.
  AssemblyResult fcb = Assemble(" FCB 1\n");
  EXPECT_EQ(fcb.diagnostics, Diags{"103@1"});
  AssemblyResult comment = Assemble(" SEC SET CARRY\n");
  EXPECT_EQ(comment.diagnostics, Diags{"104@1"});
  AssemblyResult quote = Assemble(" LDAA #'A'\n DB 'AB'\n");
  EXPECT_EQ(quote.diagnostics, Diags{});
  EXPECT_EQ(Hex(quote.code), "86 41 41 42");
  AssemblyResult at = Assemble(" DB @17\n");  // '@' is no character of the native syntax
  EXPECT_EQ(at.diagnostics, Diags{"101@1"});
}

TEST(AddressingControl, LessForcesDirectAndGreaterExtendedInBothSyntaxes) {
  const CodeCase cases[] = {
      {" LDAA <$10\n LDAA >$10\n STX <$20\n", "96 10 B6 00 10 DF 20", {".B"}},
      {" LDA A <$10\n LDA A >$10\n", "96 10 B6 00 10"},
      // A forward reference takes the forced form.
      {" LDAA <FWD\n LDAB FWD\nFWD EQU $20\n", "96 20 F6 00 20", {".B"}},
      {" LDAA >5\n", "B6 00 05", {".B"}},
      // '<' and '>' in an expression stay operators.
      {" LDAA #3<4\n LDAA #(4>3)&1\n", "86 FF 86 01", {".B"}},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

TEST(AddressingControl, Errors) {
  ExpectAssembly(" LDAA <$100\n", "96 00", {"146@1"}, "Value does not fit in the direct page");
  ExpectAssembly(" LDAA <FWD\nFWD EQU $120\n", "96 20", {"146@1"}, "");
  ExpectAssembly(" JMP <$10\n", "7E 00 10", {"147@1"}, "Direct mode not allowed here");
  ExpectAssembly(" LDAA <5,X\n", "A6 05", {"147@1"}, "");
  ExpectAssembly(" INT >$10\n", "3F 10", {"148@1"}, "Extended mode not allowed here");
}

TEST(TwoPass, ForwardReferencesIntoPageZeroTakeTheDirectForm) {
  const char* source = " LDAA FWD\n STAA FWD+1\n JMP FWD\nFWD EQU $20\n";
  AssemblyResult one = Assemble(source, {".B"});
  EXPECT_EQ(Hex(one.code), "B6 00 20 B7 00 21 7E 00 20");
  AssemblyResult two = Assemble(source, {".B", "--two-pass"});
  EXPECT_EQ(two.diagnostics, Diags{}) << two.err;
  EXPECT_EQ(Hex(two.code), "96 20 97 21 7E 00 20");
  // Labels after the code move with it.
  AssemblyResult moved = Assemble(" LDAA V\n LDX #L\nL NOP\nV EQU 1\n", {".B", "--two-pass"});
  EXPECT_EQ(Hex(moved.code), "96 01 CE 01 05 01");
}

TEST(TwoPass, AChoiceThatNoLongerFitsKeepsItsLineExtended) {
  // In the first pass L is $F3; with the direct form the DS grows by 32
  // bytes and L moves to $112, so the line goes back to the extended form.
  AssemblyResult r = Assemble(" ORG $F0\n LDAA L\n DS ($F3-*)*$20\nL NOP\n", {".B", "--two-pass"});
  EXPECT_EQ(r.diagnostics, Diags{}) << r.err;
  EXPECT_EQ(Hex(r.code), "B6 00 F3 01");
}

TEST(TwoPass, TheTextsOfTheStandingPassAreWrittenOnce) {
  AssemblyResult r =
      Assemble(" LDAA FWD\n LDAA NOWHERE\nFWD EQU $20\n", {"/E", ".B", "--two-pass"});
  EXPECT_EQ(r.diagnostics, Diags{"136@2"});  // once on the console
  EXPECT_EQ(r.exitCode, 7);
  // One summary line of the source, one statistics line.
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = r.out.find(part); at != std::string::npos; at = r.out.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("prog.asm"), 1u) << r.out;
  EXPECT_EQ(count("*** 1 error."), 1u) << r.out;
}

}  // namespace
}  // namespace mc6800::test
