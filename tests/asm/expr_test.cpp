// Expression evaluation, seen through the bytes the data directives emit and
// the diagnostics and stops the evaluator raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assemble.h"

namespace mc6800::test {
namespace {

// Each test feeds a short program to the assembler and judges an expression by the bytes a data
// directive emits or by the reports it causes. Tables of cases go through CheckCase when assembly
// runs to its end, and through CheckStop when an unimplemented construct halts it. The limit tests
// look at fatal numbered errors, which share exit code 7 with those stops, so the diagnostics list
// tells the two apart. Diagnostics are written as number@line.
struct ExprCase {
  const char* source;
  const char* bytes;  // expected code; with errors only its length can be seen
  std::vector<std::string> diags;
  const char* errText = "";  // a piece of standard error that must appear
};

void CheckCase(const ExprCase& c) {
  SCOPED_TRACE(c.source);
  ExpectAssembly(c.source, c.bytes, c.diags, c.errText);
}

// Nested(2, "7") gives "((7))". The count must not be negative, because std::string takes it as an
// unsigned size.
std::string Nested(int levels, const std::string& inner) {
  return std::string(levels, '(') + inner + std::string(levels, ')');
}

TEST(ExprValue, OperatorsPrecedenceAndWrapAround) {
  // DD shows all 32 bits, so signs and wrap-around stay visible. Several cases separate two
  // readings: 2+6&3 is 2+(6&3) = 4, where (2+6)&3 would be 0, and 100/7*7 is 14*7 = 98 ($62).
  // Truth is -1, and $80000000<1 holds because comparison is signed. The remainder takes the sign
  // of the dividend. The / prefix covers the whole sum: $1234+$100 = $1334, high byte $13.
  const ExprCase cases[] = {
      {" DD 2+3*4\n", "00 00 00 0E", {}},         {" DD (2+3)*4\n", "00 00 00 14", {}},
      {" DD 10\\3\n", "00 00 00 01", {}},         {" DD (-7)/2\n", "FF FF FF FD", {}},
      {" DD (-7)\\2\n", "FF FF FF FF", {}},       {" DD -7/2\n", "FF FF FF FD", {}},
      {" DD 7\\(-2)\n", "00 00 00 01", {}},       {" DD -2+3\n", "00 00 00 01", {}},
      {" DD 10-3-2\n", "00 00 00 05", {}},        {" DD 100/7*7\n", "00 00 00 62", {}},
      {" DD 6&3|8\n", "00 00 00 0A", {}},         {" DD 2+6&3\n", "00 00 00 04", {}},
      {" DD $F0^$3C\n", "00 00 00 CC", {}},       {" DD 1+2=3\n", "FF FF FF FF", {}},
      {" DD 1<2\n", "FF FF FF FF", {}},           {" DD 2<1\n", "00 00 00 00", {}},
      {" DD 2>1\n", "FF FF FF FF", {}},           {" DD 1<=1\n", "FF FF FF FF", {}},
      {" DD 1>=2\n", "00 00 00 00", {}},          {" DD 1<>2\n", "FF FF FF FF", {}},
      {" DD 1=2\n", "00 00 00 00", {}},           {" DD -1<1\n", "FF FF FF FF", {}},
      {" DD $80000000<1\n", "FF FF FF FF", {}},   {" DD /$1234\n", "00 00 00 12", {}},
      {" DD /-1\n", "00 00 00 FF", {}},           {" DD /$1234+$100\n", "00 00 00 13", {}},
      {" DD $FFFFFFFF+1\n", "00 00 00 00", {}},   {" DD $7FFFFFFF*2\n", "FF FF FF FE", {}},
      {" DD $7FFFFFFF+1\n", "80 00 00 00", {}},   {" DD 1.5\n", "00 00 00 01", {}},
      {"N EQU 10\n DD N*2\n", "00 00 00 14", {}}, {"N EQU $FFFF\n DD N+1\n", "00 01 00 00", {}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprValue, QuotedStrings) {
  // One character serves as a number, so "A"+1 is $42. In DB an empty string adds no byte but is
  // still reported, and the items around it are kept.
  const ExprCase cases[] = {
      {" DD 'A'\n", "00 00 00 41", {}},    {" DD \"A\"+1\n", "00 00 00 42", {}},
      {" DB 'AB'\n", "41 42", {}},         {" DB 1,'',2\n", "01 02", {"10@1"}},
      {" DW ''\n", "", {"10@1", "123@1"}}, {" LDAA #''\n", "", {"10@1", "123@1"}},
      {" DW 'AB'\n", "", {"123@1"}},       {" LDAA #'AB'\n", "", {"123@1"}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprValue, LocationIsTheAddressOfTheLine) {
  // The location stays fixed while a line emits its items: in the second case DW starts at $1001,
  // so *+1 is $1002 although two bytes precede that item.
  const ExprCase cases[] = {
      {" ORG $1000\n DW *,*\n", "10 00 10 00", {}},
      {" ORG $1000\n NOP\n DW *,*+1\n", "01 10 01 10 02", {}},
      {" NOP\n DD *\n", "01 00 00 01 01", {}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprError, DiagnosticsAndTheValueThatRemains) {
  // ERROR prints the value of its expression in report 100, which makes the result visible even
  // when no code is emitted: 5/0+7 continues as 0+7 and shows 7.
  const ExprCase cases[] = {
      // Division by zero yields 0 and the expression goes on.
      {" ERROR 5/0+7\n", "", {"138@1", "100@1"}, "100 at prog.asm(1), <7 ($00000007)>"},
      {" ERROR 5\\0+7\n", "", {"138@1", "100@1"}, "100 at prog.asm(1), <7 ($00000007)>"},
      {" DD 5/0\n", "00 00 00 00", {"138@1"}},
      // No sign in front of the operand of a term operator.
      {" DD 7\\-2\n", "", {"109@1"}},
      {" DD 2*-3\n", "", {"109@1"}},
      // The high-byte prefix exists only at the start of an expression.
      {" DD (/5)\n", "", {"109@1"}},
      // A second relation ends the expression; the first one's value stands.
      {" ERROR 1<2<3\n", "", {"111@1", "100@1", "104@1"}, "100 at prog.asm(1), <-1 ($ffffffff)>"},
      {" DD 1<2<3\n", "FF FF FF FF", {"111@1", "104@1"}},
      {" DD 3000000000.0\n", "", {"115@1"}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprErrors, WhatTheLanguageDoesNotHave) {
  const ExprCase cases[] = {
      // A function's call: 165 names it, its argument is passed over.
      {" NOP\n DW F(1)\n", "01", {"165@2"}, "<F> Unknown function"},
      {" DW LOW(X)+1\n", "", {"165@1"}},
      // After a blank the name is the operand and '(' is what follows it.
      {"START NOP\n JMP START (again)\n", "01 7E 01 00", {"111@2", "104@2"}},
      // No logical not.
      {" DW !1\n", "", {"109@1", "111@1", "104@1"}},
      // A string of several characters in an operation.
      {" DB \"AB\"+1\n", "", {"123@1"}},
      {" DB -\"AB\"\n", "", {"123@1"}},
      {" DB \"AB\"+OFS\nOFS EQU 1\n", "", {"123@1"}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprValues, NamesOutsideTheWordRangeStandForTheirNumbers) {
  const ExprCase cases[] = {
      {"N EQU -1\n DW N\n LDAA #N\n", "FF FF 86 FF", {}},
      {"N EQU 65536\n DB N+1\n", "01", {"1@2"}},
      {"N EQU 65536\n DD N\n", "00 01 00 00", {}},
      {" LDX #TOP\nTOP EQU $10000\n", "CE 00 00", {"2@1"}},
      {"DEBUG EQU 2>1\n IF DEBUG\n NOP\n ENDIF\n", "01", {}},
  };
  for (const ExprCase& c : cases) CheckCase(c);
}

TEST(ExprLimit, LocationWithoutOriginOrFormIsFatal) {
  AssemblyResult r = Assemble(" NOP\n DW *\n", {});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"213@2"}) << r.err;
  EXPECT_FALSE(r.codeFileExists);
}

TEST(ExprLimit, ModerateNestingIsEvaluated) {
  ExprCase c{"", "00 00 00 07", {}};
  std::string source = " DD " + Nested(50, "7") + "\n";
  // The case keeps only a pointer, so the string needs a named variable that outlives the check.
  c.source = source.c_str();
  CheckCase(c);
}

TEST(ExprLimit, DeepNestingEndsWithFatal216) {
  // Together with the 50 levels accepted above, this places the nesting limit somewhere below 300
  // without fixing its exact value.
  AssemblyResult r = Assemble(" DW " + Nested(300, "1") + "\n");
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"216@1"}) << r.err;
  EXPECT_FALSE(r.codeFileExists);
}

TEST(ExprLimit, HugeWaitingTreeEndsWithFatal216) {
  std::string source = " DW FWD";
  // Counting starts at 1 because the source already holds one FWD, giving 5000 uses. The name is
  // defined only on the next line, so the sum cannot be folded while it is read.
  for (int i = 1; i < 5000; ++i) source += "+FWD";
  source += "\nFWD EQU 1\n";
  AssemblyResult r = Assemble(source);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"216@1"}) << r.err;
  EXPECT_FALSE(r.codeFileExists);
}

}  // namespace
}  // namespace mc6800::test
