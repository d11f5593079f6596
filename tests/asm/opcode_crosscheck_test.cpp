// Every mnemonic and alias in every addressing mode its class allows,
// assembled here and by GNU as for the 68HC11 (whose MC6800 subset has the
// same opcodes), must give the same bytes. Skipped where that assembler is
// not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "asm/vocabulary/opcode_table.h"
#include "support/assemble.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

struct Line {
  std::string ours;
  std::string theirs;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The canonical mnemonic an alias stands for: the one with the same values.
const MnemonicDef* Canonical(const MnemonicDef& alias) {
  for (const MnemonicDef& m : kMnemonics)
    if (m.opcodeBase == alias.opcodeBase && m.modeClass == alias.modeClass) return &m;
  return nullptr;
}

void AddForms(const std::string& ours, const std::string& theirs, uint8_t modeClass,
              std::vector<Line>& lines) {
  std::string t = Lower(theirs);
  if (modeClass == 0) {
    lines.push_back({" " + ours, "\t" + t});
    return;
  }
  if (modeClass == ModeRelative) {
    // A branch to itself, and one forward over a NOP.
    std::string n = std::to_string(lines.size());
    lines.push_back({"B" + n + " " + ours + " B" + n, "B" + n + ":\t" + t + " B" + n});
    lines.push_back(
        {" " + ours + " F" + n + "\n NOP\nF" + n, "\t" + t + " F" + n + "\n\tnop\nF" + n + ":"});
    return;
  }
  if (modeClass & ModeImmediate8) lines.push_back({" " + ours + " #$5A", "\t" + t + " #0x5a"});
  if (modeClass & ModeImmediate16) lines.push_back({" " + ours + " #$1234", "\t" + t + " #0x1234"});
  if (modeClass & ModeDirect) lines.push_back({" " + ours + " $80", "\t" + t + " *0x80"});
  if (modeClass & ModeIndexed) lines.push_back({" " + ours + " 7,X", "\t" + t + " 7,x"});
  if (modeClass & ModeExtended) lines.push_back({" " + ours + " $1234", "\t" + t + " 0x1234"});
}

TEST(OpcodeCrossCheck, EveryFormMatchesGnuAs68hc11) {
  if (system(
          "command -v m68hc11-as >/dev/null 2>&1 && command -v m68hc11-objcopy >/dev/null 2>&1") !=
      0)
    GTEST_SKIP() << "m68hc11-as is not installed";
  std::vector<Line> lines;
  for (const MnemonicDef& m : kMnemonics)
    if (std::string(m.name) != "INT") AddForms(m.name, m.name, m.modeClass, lines);
  for (const MnemonicDef& a : kAliases) {
    const MnemonicDef* m = Canonical(a);
    ASSERT_NE(m, nullptr) << a.name;
    AddForms(a.name, m->name, a.modeClass, lines);
  }
  ASSERT_GT(lines.size(), 250u);

  TempDir dir;
  std::string ours = " ORG $1000\n", theirs;
  for (const Line& l : lines) {
    ours += l.ours + "\n";
    theirs += l.theirs + "\n";
  }
  dir.Write("t.s", theirs);
  std::string cmd =
      "cd " + dir.path() +
      " && m68hc11-as -m68hc11 -o t.o t.s && m68hc11-objcopy -O binary -j .text t.o t.bin";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::string expected = ReadFile(dir.File("t.bin"));

  AssemblyResult r = Assemble(ours);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.code.size(), expected.size());
  // Compare line by line so that a difference names its instruction.
  size_t offset = 0;
  for (const Line& l : lines) {
    AssemblyResult one = Assemble(" ORG $1000\n" + l.ours + "\n");
    ASSERT_LE(offset + one.code.size(), expected.size());
    EXPECT_EQ(Hex(one.code), Hex(expected.substr(offset, one.code.size()))) << l.ours;
    offset += one.code.size();
  }
  EXPECT_EQ(Hex(r.code), Hex(expected));
}

TEST(OpcodeCrossCheck, IntIsSwiWithAnOperandByte) {
  EXPECT_EQ(Hex(Assemble(" INT 5\n").code), "3F 05");
}

}  // namespace
}  // namespace mc6800::test
