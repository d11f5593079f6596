// Two further example programs, CMDLINE (a line editor and command
// interpreter on an ACIA) and RTCLOCK (a PIA-driven clock with alarm),
// assemble to their checked-in code files, with and without the /D name
// that selects their variant, and to their checked-in listing and cross
// reference.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

struct OwnProgram {
  const char* name;                  // test name
  const char* module;                // base name of the main source
  std::vector<std::string> sources;  // main source and its include files
  std::vector<std::string> defines;  // /D options
  const char* expectedBin;           // checked-in code file
};

void PrintTo(const OwnProgram& p, std::ostream* os) {
  *os << p.name;
}

class OwnProgramTest : public ::testing::TestWithParam<OwnProgram> {
 protected:
  // Copies the program's sources into `dir` and runs the assembler on them
  // with the options `extra` in front of the module name.
  RunResult Assemble(TempDir& dir, std::vector<std::string> extra) {
    const std::string examples = MC6800_EXAMPLES;
    for (const std::string& f : GetParam().sources) dir.Write(f, ReadFile(examples + "/" + f));
    std::vector<std::string> args = GetParam().defines;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(GetParam().module);
    return RunAssemblerProcess(dir.path(), args);
  }
  std::string Expected(const std::string& file) {
    return ReadFile(std::string(MC6800_EXAMPLES) + "/expected/" + file);
  }
};

TEST_P(OwnProgramTest, AssemblesToItsCodeFile) {
  TempDir dir;
  RunResult r = Assemble(dir, {});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected = Expected(GetParam().expectedBin);
  ASSERT_FALSE(expected.empty()) << GetParam().expectedBin;
  EXPECT_EQ(dir.Read(std::string(GetParam().module) + ".bin"), expected);
}

// Both programs carry a CHECKSUM byte: all bytes of the code file, the
// interrupt vectors included, add up to zero.
TEST_P(OwnProgramTest, CodeFileAddsUpToZero) {
  TempDir dir;
  RunResult r = Assemble(dir, {});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string code = dir.Read(std::string(GetParam().module) + ".bin");
  ASSERT_GT(code.size(), 8u);
  unsigned sum = 0;
  for (unsigned char c : code) sum += c;
  EXPECT_EQ(sum % 256, 0u);
  // The reset vector, the last two bytes, points into the program's ROM.
  const unsigned reset = (static_cast<unsigned char>(code[code.size() - 2]) << 8) |
                         static_cast<unsigned char>(code[code.size() - 1]);
  EXPECT_GE(reset, 0xC000u);
}

TEST_P(OwnProgramTest, ListingAndCrossReferenceAsCheckedIn) {
  TempDir dir;
  const std::string module = GetParam().module;
  RunResult r = Assemble(dir, {"/L", "/X"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Listing file: " + module + ".lst\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Cross reference file: " + module + ".xrf\n"), std::string::npos) << r.out;
  // The listing run leaves the code file as a plain run makes it.
  EXPECT_EQ(dir.Read(module + ".bin"), Expected(GetParam().expectedBin));
  // The checked-in listing and cross reference are those of the default
  // variant; the /D variants differ only in a few bytes and values.
  if (GetParam().defines.empty()) {
    const std::string lst = Expected(module + ".lst");
    const std::string xrf = Expected(module + ".xrf");
    ASSERT_FALSE(lst.empty());
    ASSERT_FALSE(xrf.empty());
    EXPECT_EQ(dir.Read(module + ".lst"), lst);
    EXPECT_EQ(dir.Read(module + ".xrf"), xrf);
  }
}

const std::vector<std::string> kCmdline = {"cmdline.asm", "cmdline.inc", "cmdline_io.inc"};
const std::vector<std::string> kRtclock = {"rtclock.asm", "rtclock.inc", "rtclock_bcd.inc"};

INSTANTIATE_TEST_SUITE_P(
    Own, OwnProgramTest,
    ::testing::Values(
        OwnProgram{"CmdlineFullDuplex", "cmdline", kCmdline, {}, "cmdline.bin"},
        OwnProgram{"CmdlineHalfDuplex", "cmdline", kCmdline, {"/DHALFDUP"}, "cmdline-halfdup.bin"},
        OwnProgram{"Rtclock50Hz", "rtclock", kRtclock, {}, "rtclock.bin"},
        OwnProgram{"Rtclock60Hz", "rtclock", kRtclock, {"/DHZ60"}, "rtclock-hz60.bin"}),
    [](const auto& test) { return std::string(test.param.name); });

// The /D variants really differ from the default ones, so that the table
// above tests the conditional blocks both ways.
TEST(OwnProgramVariants, DefinesChangeTheCode) {
  const std::string expected = std::string(MC6800_EXAMPLES) + "/expected/";
  EXPECT_NE(ReadFile(expected + "cmdline.bin"), ReadFile(expected + "cmdline-halfdup.bin"));
  EXPECT_NE(ReadFile(expected + "rtclock.bin"), ReadFile(expected + "rtclock-hz60.bin"));
}

}  // namespace
}  // namespace mc6800::test
