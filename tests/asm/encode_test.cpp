// Instruction encoding: operand syntax, the choice of addressing mode, the
// opcodes of every mnemonic and alias, and the diagnostics of bad operands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/assemble.h"

namespace mc6800::test {
namespace {

// Checks the assembler by feeding it small source texts and comparing the bytes and diagnostics
// that come back. Hand-written tables cover the limits where an addressing mode or warning
// changes. The family tests are driven by opcode tables: for each row, a Source helper writes the
// mnemonic once per operand form and its Bytes twin builds the expected code. The two must list
// the same forms in the same order. The alias test reuses those pairs, while the tests without an
// origin call Assemble directly with an empty argument list.
struct EncodeCase {
  const char* source;
  // Pairs of hexadecimal digits separated by single blanks; an empty text means that no code is
  // expected.
  const char* bytes;  // expected code; with errors only its length can be seen
  std::vector<std::string> diags;
};

// One case of a table, through the shared check of bytes and diagnostics.
void CheckCase(const std::string& source, const std::string& bytes,
               const std::vector<std::string>& diags) {
  // The cases run in loops, so the trace is what tells which source text failed.
  SCOPED_TRACE(source);
  ExpectAssembly(source, bytes, diags, "");
}

// Two upper-case digits for the low eight bits. The mask keeps the value within 0..255, so two
// digits and the terminating zero fit in the buffer; without it a negative int would print as
// eight digits and be cut off.
std::string H(int byte) {
  char s[4];
  snprintf(s, sizeof s, "%02X", byte & 0xFF);
  return s;
}

// For LDAA a known address from -128 to 254 takes the two-byte direct form, and $FF is already
// extended. A name defined later gets the extended form even when its value turns out to be $10,
// because the length is settled before the value is known. Branch offsets count from the address
// after the two-byte instruction: BRA * gives 0-2 = $FE, *+129 gives 127 and *-126 gives -128, the
// two ends of the range.
TEST(EncodeEdge, ModeChoiceAndOperandBytes) {
  const EncodeCase cases[] = {
      {" LDAA #$41\n", "86 41", {}},
      // An immediate byte outside -128..255 does not fit: warning 1.
      {" LDAA #300\n", "86 2C", {"1@1"}},
      {" LDAA #255\n", "86 FF", {}},
      {" LDAA #-1\n", "86 FF", {}},
      {" LDAA #-128\n", "86 80", {}},
      {" LDAA #-129\n", "86 7F", {"1@1"}},
      {" LDAA #'A'\n", "86 41", {}},
      {" LDX #$1234\n", "CE 12 34", {}},
      {" LDX #65536\n", "CE 00 00", {"2@1"}},
      {" LDX #-32768\n", "CE 80 00", {}},
      {" LDX #-32769\n", "CE 7F FF", {"2@1"}},
      {" LDAA $80\n", "96 80", {}},
      {" LDAA 254\n", "96 FE", {}},
      {" LDAA $FF\n", "B6 00 FF", {}},
      {" LDAA -1\n", "96 FF", {}},
      {" LDAA -128\n", "96 80", {}},
      {" LDAA -129\n", "B6 FF 7F", {}},
      {" LDAA 65536\n", "B6 00 00", {"2@1"}},
      {" JMP $10\n", "7E 00 10", {}},
      {" STAA $10\n", "97 10", {}},
      {" LDAA X\n", "A6 00", {}},
      {" LDAA X ; the register alone\n", "A6 00", {}},
      {"X EQU 7\n LDAA X\n", "A6 00", {}},
      {" LDAA 5,X\n", "A6 05", {}},
      {" LDAA X,5\n", "A6 05", {}},
      {" LDAA X+5\n", "A6 05", {}},
      {" LDAA X[5]\n", "A6 05", {}},
      {" LDAA 300,X\n", "A6 2C", {"1@1"}},
      // The offset is added unsigned: -1 reaches X+255 (warning 21).
      {" LDAA -1,X\n", "A6 FF", {"21@1"}},
      {" LDAA -128,X\n", "A6 80", {"21@1"}},
      {" LDAA 255,X\n", "A6 FF", {}},
      {" LDAA -129,X\n", "A6 7F", {"1@1"}},
      {" LDAA FWD\nFWD EQU $10\n", "B6 00 10", {}},
      {" STAA FWD\nFWD EQU $10\n", "B7 00 10", {}},
      {" INT 5\n", "3F 05", {}},
      {" INT 300\n", "3F 2C", {"1@1"}},
      {" BRA *\n", "20 FE", {}},
      {" BRA *+129\n", "20 7F", {}},
      {" BRA *-126\n", "20 80", {}},
      {" NOP\n BRA $100\n", "01 20 FD", {}},
  };
  for (const EncodeCase& c : cases) CheckCase(c.source, c.bytes, c.diags);
}

// A refused operand still takes up its place, so that later addresses hold: STAA #1 keeps the two
// bytes of the direct form and JMP #1 the three of the extended one. Only a missing operand yields
// no bytes. The last two rows lie one step past the branch limits: *+130 needs 128 and *-127 needs
// -129.
TEST(EncodeEdge, BadOperandsStillEncodeWithTheModeReached) {
  const EncodeCase cases[] = {
      {" STAA #1\n", "97 01", {"106@1"}},
      {" JMP #1\n", "7E 00 01", {"106@1"}},
      {" LDAA ,X\n", "", {"109@1"}},
      {" LDAA\n", "", {"109@1"}},
      {" NOP 5\n", "01", {"104@1"}},
      // The "," error leaves the Y for the end-of-statement check as well.
      {" LDAA 5,Y\n", "96 05", {"104@1", "104@1"}},
      {" INT 5,X\n", "3F 05", {"107@1"}},
      {" LDAA X Y\nY EQU 5\n", "A6 05", {"108@1"}},
      {" LDAA X,5,X\n", "A6 05", {"112@1", "104@1"}},
      {" LDAA #5,X\n", "86 05", {"112@1", "104@1"}},
      {" LDAA X[5\n", "A6 05", {"113@1"}},
      {" BRA *+130\n", "20 80", {"120@1"}},
      {" BRA *-127\n", "20 7F", {"120@1"}},
  };
  for (const EncodeCase& c : cases) CheckCase(c.source, c.bytes, c.diags);
}

// Opcode tables, one row per mnemonic.
struct Op1 {
  const char* name;
  int op;
};
// Rows are filled by position, so the order of the fields here must match the columns of the
// table.
struct Op2 {
  const char* name;
  int idx, ext;
};
struct Op3 {
  const char* name;
  int dir, idx, ext;
};
struct Op4 {
  const char* name;
  int imm, dir, idx, ext;
};

// Instructions without an operand, one byte each.
const Op1 kInherent[] = {
    {"ABA", 0x1B},  {"ASLA", 0x48}, {"ASLB", 0x58}, {"ASRA", 0x47}, {"ASRB", 0x57}, {"CBA", 0x11},
    {"CLC", 0x0C},  {"CLI", 0x0E},  {"CLRA", 0x4F}, {"CLRB", 0x5F}, {"CLV", 0x0A},  {"COMA", 0x43},
    {"COMB", 0x53}, {"DAA", 0x19},  {"DECA", 0x4A}, {"DECB", 0x5A}, {"DES", 0x34},  {"DEX", 0x09},
    {"INCA", 0x4C}, {"INCB", 0x5C}, {"INS", 0x31},  {"INX", 0x08},  {"LSRA", 0x44}, {"LSRB", 0x54},
    {"NEGA", 0x40}, {"NEGB", 0x50}, {"NOP", 0x01},  {"PSHA", 0x36}, {"PSHB", 0x37}, {"PULA", 0x32},
    {"PULB", 0x33}, {"ROLA", 0x49}, {"ROLB", 0x59}, {"RORA", 0x46}, {"RORB", 0x56}, {"RTI", 0x3B},
    {"RTS", 0x39},  {"SBA", 0x10},  {"SEC", 0x0D},  {"SEI", 0x0F},  {"SEV", 0x0B},  {"SWI", 0x3F},
    {"TAB", 0x16},  {"TAP", 0x06},  {"TBA", 0x17},  {"TPA", 0x07},  {"TSTA", 0x4D}, {"TSTB", 0x5D},
    {"TSX", 0x30},  {"TXS", 0x35},  {"WAI", 0x3E},
};

const Op1 kRelative[] = {
    {"BCC", 0x24}, {"BCS", 0x25}, {"BEQ", 0x27}, {"BGE", 0x2C}, {"BGT", 0x2E}, {"BHI", 0x22},
    {"BLE", 0x2F}, {"BLS", 0x23}, {"BLT", 0x2D}, {"BMI", 0x2B}, {"BNE", 0x26}, {"BPL", 0x2A},
    {"BRA", 0x20}, {"BSR", 0x8D}, {"BVC", 0x28}, {"BVS", 0x29},
};

// The extended opcode is the indexed one plus $10. There is no direct column, so a small address
// must come out in the extended form.
const Op2 kIndexedExtended[] = {
    {"ASL", 0x68, 0x78}, {"ASR", 0x67, 0x77}, {"CLR", 0x6F, 0x7F}, {"COM", 0x63, 0x73},
    {"DEC", 0x6A, 0x7A}, {"INC", 0x6C, 0x7C}, {"JMP", 0x6E, 0x7E}, {"JSR", 0xAD, 0xBD},
    {"LSR", 0x64, 0x74}, {"NEG", 0x60, 0x70}, {"ROL", 0x69, 0x79}, {"ROR", 0x66, 0x76},
    {"TST", 0x6D, 0x7D},
};

// No immediate column: a store has no such form, and STAA #1 is among the bad operands above.
const Op3 kStores[] = {
    {"STAA", 0x97, 0xA7, 0xB7},
    {"STAB", 0xD7, 0xE7, 0xF7},
    {"STS", 0x9F, 0xAF, 0xBF},
    {"STX", 0xDF, 0xEF, 0xFF},
};

// Along a row each mode adds $10 to the one before, and the B row is the A row plus $40: ADCA # is
// $89, ADCB # is $C9.
const Op4 kImmediate8[] = {
    {"ADCA", 0x89, 0x99, 0xA9, 0xB9}, {"ADCB", 0xC9, 0xD9, 0xE9, 0xF9},
    {"ADDA", 0x8B, 0x9B, 0xAB, 0xBB}, {"ADDB", 0xCB, 0xDB, 0xEB, 0xFB},
    {"ANDA", 0x84, 0x94, 0xA4, 0xB4}, {"ANDB", 0xC4, 0xD4, 0xE4, 0xF4},
    {"BITA", 0x85, 0x95, 0xA5, 0xB5}, {"BITB", 0xC5, 0xD5, 0xE5, 0xF5},
    {"CMPA", 0x81, 0x91, 0xA1, 0xB1}, {"CMPB", 0xC1, 0xD1, 0xE1, 0xF1},
    {"EORA", 0x88, 0x98, 0xA8, 0xB8}, {"EORB", 0xC8, 0xD8, 0xE8, 0xF8},
    {"LDAA", 0x86, 0x96, 0xA6, 0xB6}, {"LDAB", 0xC6, 0xD6, 0xE6, 0xF6},
    {"ORAA", 0x8A, 0x9A, 0xAA, 0xBA}, {"ORAB", 0xCA, 0xDA, 0xEA, 0xFA},
    {"SBCA", 0x82, 0x92, 0xA2, 0xB2}, {"SBCB", 0xC2, 0xD2, 0xE2, 0xF2},
    {"SUBA", 0x80, 0x90, 0xA0, 0xB0}, {"SUBB", 0xC0, 0xD0, 0xE0, 0xF0},
};

// Kept apart from the eight-bit table because the immediate operand takes two bytes here.
const Op4 kImmediate16[] = {
    {"CPX", 0x8C, 0x9C, 0xAC, 0xBC},
    {"LDS", 0x8E, 0x9E, 0xAE, 0xBE},
    {"LDX", 0xCE, 0xDE, 0xEE, 0xFE},
};

// Source and expected code of every mode of one mnemonic, by family.
std::string InherentSource(const std::string& m) {
  // The leading blank matters: a word in the first column is read as a label.
  return " " + m + "\n";
}
std::string InherentBytes(const Op1& o) {
  return H(o.op);
}

std::string RelativeSource(const std::string& m) {
  // One branch forward and one to itself; * is the address of its own line, so the second does not
  // depend on the first.
  return " " + m + " *+5\n " + m + " *\n";
}
std::string RelativeBytes(const Op1& o) {
  // *+5 less the two bytes of the instruction is 3, and * less two is -2, or $FE.
  return H(o.op) + " 03 " + H(o.op) + " FE";
}

std::string IndexedExtendedSource(const std::string& m) {
  return " " + m + " 5,X\n " + m + " X\n " + m + " $34\n";
}
std::string IndexedExtendedBytes(const Op2& o) {
  // X alone means offset 0, and $34 is written as the word 00 34.
  return H(o.idx) + " 05 " + H(o.idx) + " 00 " + H(o.ext) + " 00 34";
}

std::string StoreSource(const std::string& m) {
  // $34 fits the direct form, while $1234 forces the extended one.
  return " " + m + " $34\n " + m + " 5,X\n " + m + " $1234\n";
}
std::string StoreBytes(const Op3& o) {
  return H(o.dir) + " 34 " + H(o.idx) + " 05 " + H(o.ext) + " 12 34";
}

std::string Immediate8Source(const std::string& m) {
  return " " + m + " #$12\n " + m + " $34\n " + m + " 5,X\n " + m + " $1234\n";
}
std::string Immediate8Bytes(const Op4& o) {
  return H(o.imm) + " 12 " + H(o.dir) + " 34 " + H(o.idx) + " 05 " + H(o.ext) + " 12 34";
}

std::string Immediate16Source(const std::string& m) {
  // Differs from the eight-bit source only in the immediate value, which fills a whole word.
  return " " + m + " #$1234\n " + m + " $34\n " + m + " 5,X\n " + m + " $1234\n";
}
std::string Immediate16Bytes(const Op4& o) {
  return H(o.imm) + " 12 34 " + H(o.dir) + " 34 " + H(o.idx) + " 05 " + H(o.ext) + " 12 34";
}

TEST(EncodeFamily, Inherent) {
  for (const Op1& o : kInherent) CheckCase(InherentSource(o.name), InherentBytes(o), {});
}

TEST(EncodeFamily, RelativeBranches) {
  for (const Op1& o : kRelative) CheckCase(RelativeSource(o.name), RelativeBytes(o), {});
}

TEST(EncodeFamily, IndexedAndExtendedOnly) {
  for (const Op2& o : kIndexedExtended)
    CheckCase(IndexedExtendedSource(o.name), IndexedExtendedBytes(o), {});
}

TEST(EncodeFamily, DirectIndexedExtended) {
  for (const Op3& o : kStores) CheckCase(StoreSource(o.name), StoreBytes(o), {});
}

TEST(EncodeFamily, EightBitImmediateAndMemory) {
  for (const Op4& o : kImmediate8) CheckCase(Immediate8Source(o.name), Immediate8Bytes(o), {});
}

TEST(EncodeFamily, SixteenBitImmediateAndMemory) {
  for (const Op4& o : kImmediate16) CheckCase(Immediate16Source(o.name), Immediate16Bytes(o), {});
}

// INT 0 still writes its operand byte. The opcode is the same $3F as SWI, which stands alone.
TEST(EncodeFamily, DirectOnlyInterrupt) {
  CheckCase(" INT $34\n INT 0\n", "3F 34 3F 00", {});
  CheckCase(" INT $34,X\n", "3F 34", {"107@1"});
}

// The source is written with the alias, but the expected bytes come from the row of the mnemonic.
// Only three tables are searched, so an alias for a branch, for example, would need a loop of its
// own.
TEST(EncodeAlias, EachAliasEncodesAsItsMnemonic) {
  struct Alias {
    const char* alias;
    const char* mnemonic;
  };
  const Alias aliases[] = {
      {"CPA", "CMPA"}, {"CPB", "CMPB"}, {"LDA", "LDAA"},  {"LDB", "LDAB"},  {"ORA", "ORAA"},
      {"ORB", "ORAB"}, {"PHA", "PSHA"}, {"PHB", "PSHB"},  {"PLA", "PULA"},  {"PLB", "PULB"},
      {"STA", "STAA"}, {"STB", "STAB"}, {"XORA", "EORA"}, {"XORB", "EORB"},
  };
  for (const Alias& a : aliases) {
    // A std::string, so that the comparisons below look at the text and not at pointers.
    std::string m = a.mnemonic;
    int found = 0;
    for (const Op1& o : kInherent) {
      if (m != o.name) continue;
      CheckCase(InherentSource(a.alias), InherentBytes(o), {});
      ++found;
    }
    for (const Op3& o : kStores) {
      if (m != o.name) continue;
      CheckCase(StoreSource(a.alias), StoreBytes(o), {});
      ++found;
    }
    for (const Op4& o : kImmediate8) {
      if (m != o.name) continue;
      CheckCase(Immediate8Source(a.alias), Immediate8Bytes(o), {});
      ++found;
    }
    // Without this count a misspelled mnemonic would match no row and pass with nothing checked.
    EXPECT_EQ(found, 1) << a.alias;
  }
}

TEST(EncodeNoOrigin, LabelWithoutOriginOrFormIsFatal) {
  const EncodeCase cases[] = {
      {"L NOP\n", "", {"213@1"}},
      {" NOP\nL NOP\n", "", {"213@2"}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, {});
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.diagnostics, c.diags) << r.err;
    EXPECT_FALSE(r.codeFileExists);
  }
}

TEST(EncodeNoOrigin, BranchesWithoutOriginHaveNoOffset) {
  // A known or a later target: 124, no offset byte; the opcode itself has
  // no place either (213 at the end of the pass).
  for (const char* source : {" BRA 5\n", " BRA FWD\nFWD EQU 5\n"}) {
    SCOPED_TRACE(source);
    AssemblyResult r = Assemble(source, {});
    EXPECT_EQ(r.exitCode, 7);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(r.diagnostics, (std::vector<std::string>{"124@1", "213@1"})) << r.err;
    EXPECT_FALSE(r.codeFileExists);
  }
}

}  // namespace
}  // namespace mc6800::test
