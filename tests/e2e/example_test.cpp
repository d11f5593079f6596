// The bundled example program assembles to its checked-in code file, with
// and without the /D name that selects the other board, and to its
// checked-in listing and cross reference.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

struct Variant {
  const char* name;
  std::vector<std::string> args;
  const char* expected;
};

class ExampleTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ExampleTest, AssemblesToItsCodeFile) {
  const std::string examples = MC6800_EXAMPLES;
  TempDir dir;
  for (const char* f : {"hexmon.asm", "hexmon.inc"}) dir.Write(f, ReadFile(examples + "/" + f));
  RunResult r = RunAssemblerProcess(dir.path(), GetParam().args);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = ReadFile(examples + "/expected/" + GetParam().expected);
  ASSERT_EQ(expected.size(), 391u);
  EXPECT_EQ(dir.Read("hexmon.bin"), expected);
  // Through the CHECKSUM byte all bytes of the code file add up to zero.
  unsigned sum = 0;
  for (unsigned char c : expected) sum += c;
  EXPECT_EQ(sum % 256, 0u);
}

TEST(ExampleListing, ListingAndCrossReferenceAsCheckedIn) {
  const std::string examples = MC6800_EXAMPLES;
  TempDir dir;
  for (const char* f : {"hexmon.asm", "hexmon.inc"}) dir.Write(f, ReadFile(examples + "/" + f));
  RunResult r = RunAssemblerProcess(dir.path(), {"/L", "/X", "hexmon"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("          Listing file: hexmon.lst\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Cross reference file: hexmon.xrf\n"), std::string::npos) << r.out;
  // The listing run leaves the code file as a plain run makes it.
  EXPECT_EQ(dir.Read("hexmon.bin"), ReadFile(examples + "/expected/hexmon.bin"));
  EXPECT_EQ(dir.Read("hexmon.lst"), ReadFile(examples + "/expected/hexmon.lst"));
  EXPECT_EQ(dir.Read("hexmon.xrf"), ReadFile(examples + "/expected/hexmon.xrf"));
}

// The example that uses macros and REPT blocks: its code file, listing (with
// the expansions) and cross reference as checked in.
TEST(ExampleListing, TheMacroExampleAsCheckedIn) {
  const std::string examples = MC6800_EXAMPLES;
  TempDir dir;
  dir.Write("ledcount.asm", ReadFile(examples + "/ledcount.asm"));
  RunResult r = RunAssemblerProcess(dir.path(), {"/L", "/X", "ledcount"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string expected = ReadFile(examples + "/expected/ledcount.bin");
  ASSERT_EQ(expected.size(), 132u);
  EXPECT_EQ(dir.Read("ledcount.bin"), expected);
  EXPECT_EQ(dir.Read("ledcount.lst"), ReadFile(examples + "/expected/ledcount.lst"));
  EXPECT_EQ(dir.Read("ledcount.xrf"), ReadFile(examples + "/expected/ledcount.xrf"));
}

INSTANTIATE_TEST_SUITE_P(Hexmon, ExampleTest,
                         ::testing::Values(Variant{"SingleBoard", {"hexmon"}, "hexmon.bin"},
                                           Variant{
                                               "Swtpc", {"/DSWTPC", "hexmon"}, "hexmon-swtpc.bin"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
