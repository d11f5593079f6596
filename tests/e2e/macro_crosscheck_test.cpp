// Macro expansions judged by a peer: each program is written for this
// assembler and for crasm (which has MACRO/ENDM with \1.., EXITM and local
// labels of its own), and both must place the same bytes at the same
// addresses. Skipped where crasm is not installed.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

// One program in two spellings. `ours` is written to ours.asm and `crasm` to peer.asm, and the two
// must stay in step: a change to one source needs the matching change in the other, or the byte
// maps differ. `name` becomes the test's name.
struct Program {
  const char* name;
  const char* ours;
  const char* crasm;
};

// The spellings differ where the assemblers do: ORG against "* =", LOOP\@ against .loop, MEXIT
// against exitm, DB 'HI' against asc "HI". In the second program LEAVE 1 stops after its first DB
// and LEAVE 0 runs to the end, so together they place 1, 1, 2 from $2000 on.
const Program kPrograms[] = {
    {"calls_nesting_conditions_labels",
     "\tORG\t$1000\n"
     "PRINT\tMACRO\n\tLDX\t#\\1\n\tJSR\tOUT\n\tENDM\n"
     "TWICE\tMACRO\n\tPRINT\t\\1\n\tPRINT\t\\1+\\2\n\tENDM\n"
     "SEL\tMACRO\n\tIF\t\\1\n\tLDAA\t#\\2\n\tELSE\n\tLDAB\t#\\2\n\tENDIF\n\tENDM\n"
     "DELAY\tMACRO\nLOOP\\@\tDECA\n\tBNE\tLOOP\\@\n\tENDM\n"
     "\tPRINT\tMSG\n\tTWICE\tMSG,3\n\tSEL\t1,$41\n\tSEL\t0,$42\n\tDELAY\n\tDELAY\n"
     "OUT\tRTS\nMSG\tDB\t1\n",
     "\tcpu\t6800\n\toutput\tscode\n\t* = $1000\n"
     "print\tmacro\n\tldx\t#\\1\n\tjsr\tout\n\tendm\n"
     "twice\tmacro\n\tprint\t\\1\n\tprint\t\\1+\\2\n\tendm\n"
     "sel\tmacro\n\tif\t\\1\n\tldaa\t#\\2\n\telse\n\tldab\t#\\2\n\tendc\n\tendm\n"
     "delay\tmacro\n.loop\tdeca\n\tbne\t.loop\n\tendm\n"
     "\tprint\tmsg\n\ttwice\tmsg,3\n\tsel\t1,$41\n\tsel\t0,$42\n\tdelay\n\tdelay\n"
     "out\trts\nmsg\tdb\t1\n"},
    {"early_exit_and_data",
     "\tORG\t$2000\n"
     "LEAVE\tMACRO\n\tDB\t1\n\tIF\t\\1\n\tMEXIT\n\tENDIF\n\tDB\t2\n\tENDM\n"
     "ENTRY\tMACRO\n\tDW\t\\1\n\tDB\t\\2,0\n\tENDM\n"
     "\tLEAVE\t1\n\tLEAVE\t0\n\tENTRY\tMSG,'A'\n\tENTRY\tMSG+2,$7F\nMSG\tDB\t'HI'\n",
     "\tcpu\t6800\n\toutput\tscode\n\t* = $2000\n"
     "leave\tmacro\n\tdb\t1\n\tif\t\\1\n\texitm\n\tendc\n\tdb\t2\n\tendm\n"
     "entry\tmacro\n\tdw\t\\1\n\tdb\t\\2,0\n\tendm\n"
     "\tleave\t1\n\tleave\t0\n\tentry\tmsg,'A'\n\tentry\tmsg+2,$7F\nmsg\tasc\t\"HI\"\n"},
    {"operands_of_every_mode",
     "\tORG\t$0300\nZP\tEQU\t$40\n"
     "MOVE\tMACRO\n\tLDAA\t\\1\n\tSTAA\t\\2\n\tENDM\n"
     "\tMOVE\t#5,ZP\n\tMOVE\tZP,$1234\n\tMOVE\tZP+1,ZP+2\nMSG\tDB\t'HI'\n",
     "\tcpu\t6800\n\toutput\tscode\n\t* = $0300\nzp\tequ\t$40\n"
     "move\tmacro\n\tldaa\t\\1\n\tstaa\t\\2\n\tendm\n"
     "\tmove\t#5,zp\n\tmove\tzp,$1234\n\tmove\tzp+1,zp+2\nmsg\tasc\t\"HI\"\n"},
};

// The data records of an S-record file: address -> byte.
std::map<unsigned, unsigned> SRecordBytes(const std::string& text) {
  // Keyed by address, so two files compare equal however they split or order their records. If an
  // address comes twice, the later byte replaces the earlier one.
  std::map<unsigned, unsigned> bytes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline cuts at the line feed only, so a file with CR LF line ends would leave the CR on the
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Ten characters are the least an S1 record can have: type, count, four address digits and
    // checksum. Other record types, such as headers and end records, place no data and are passed
    // over.
    if (line.size() < 10 || line.compare(0, 2, "S1") != 0) continue;
    unsigned count = std::stoul(line.substr(2, 2), nullptr, 16);
    unsigned address = std::stoul(line.substr(4, 4), nullptr, 16);
    // The count covers two address bytes, the data and the checksum, so a count of 5 gives two
    // data bytes, read at columns 8 and 10. Writing i + 3 < count instead of i < count - 3 keeps a
    // count below 3 from wrapping around to a huge unsigned limit.
    for (unsigned i = 0; i + 3 < count; ++i)
      bytes[address + i] = std::stoul(line.substr(8 + 2 * i, 2), nullptr, 16);
  }
  return bytes;
}

class MacroCrossCheck : public ::testing::TestWithParam<Program> {};

TEST_P(MacroCrossCheck, SameBytesAsCrasm) {
  const std::string crasm = FindOnPath("crasm");
  if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  const Program& p = GetParam();
  TempDir dir;
  dir.Write("ours.asm", p.ours);
  // The base names differ so that the outputs, ours.s19 and peer.s19, can lie side by side in one
  // directory.
  dir.Write("peer.asm", p.crasm);
  RunResult ours = RunAssemblerProcess(dir.path(), {".B", "--srec", "ours"});
  ASSERT_EQ(ours.exitCode, 0) << ours.err;
  RunResult peer = RunProgramProcess(crasm, dir.path(), {"-o", "peer.s19", "peer.asm"});
  ASSERT_EQ(peer.exitCode, 0) << peer.out << peer.err;
  const auto peerBytes = SRecordBytes(dir.Read("peer.s19"));
  // Two empty maps would compare equal, so the peer must have placed at least one byte before the
  // comparison means anything.
  ASSERT_FALSE(peerBytes.empty()) << peer.out;
  EXPECT_EQ(SRecordBytes(dir.Read("ours.s19")), peerBytes);
}

// The example program that uses macros and REPT, and its crasm spelling.
TEST(MacroCrossCheckExample, LedcountGivesCrasmsBytes) {
  const std::string crasm = FindOnPath("crasm");
  if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  const std::string examples = MC6800_EXAMPLES;
  TempDir dir;
  dir.Write("ledcount.asm", ReadFile(examples + "/ledcount.asm"));
  dir.Write("peer.asm", ReadFile(examples + "/crosscheck/ledcount.cr"));
  RunResult ours = RunAssemblerProcess(dir.path(), {".B", "--srec", "ledcount"});
  ASSERT_EQ(ours.exitCode, 0) << ours.err;
  RunResult peer = RunProgramProcess(crasm, dir.path(), {"-o", "peer.s19", "peer.asm"});
  ASSERT_EQ(peer.exitCode, 0) << peer.out << peer.err;
  const auto peerBytes = SRecordBytes(dir.Read("peer.s19"));
  // The map holds one entry per address, so this counts distinct addresses filled, the same number
  // as the bytes in the checked-in ledcount.bin.
  EXPECT_EQ(peerBytes.size(), 132u);
  EXPECT_EQ(SRecordBytes(dir.Read("ledcount.s19")), peerBytes);
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Programs, MacroCrossCheck, ::testing::ValuesIn(kPrograms),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
