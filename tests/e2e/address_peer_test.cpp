// Peers judge the outputs that carry addresses: Debian's srecord tools read
// every S-record and Intel HEX file without complaint, srec_cat turns the
// S-records into the same bytes as --image, and GNU objcopy for the 68HC11
// agrees. The programs are the bundled examples and, when present, the nine
// of the shared corpus. Skipped where the tools are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/address_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in dir; its exit status, with standard output and
// error in `output`.
int Shell(const TempDir& dir, const std::string& command, std::string& output) {
  int status = std::system(("cd '" + dir.path() + "' && " + command + " >peer.out 2>&1").c_str());
  output = dir.Read("peer.out");
  return status;
}

struct Program {
  std::string name;             // the test's name
  std::string main;             // the file given to the assembler
  std::vector<fs::path> files;  // what the run needs
};

std::vector<Program> Programs() {
  std::vector<Program> programs;
  const fs::path examples = MC6800_EXAMPLES;
  programs.push_back({"hexmon", "hexmon", {examples / "hexmon.asm", examples / "hexmon.inc"}});
  programs.push_back(
      {"rtclock",
       "rtclock",
       {examples / "rtclock.asm", examples / "rtclock.inc", examples / "rtclock_bcd.inc"}});
  const fs::path corpus = fs::path(MC6800_SHARED_DIR) / "corpus";
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(corpus, ec))
    if (fs::exists(e.path() / (e.path().filename().string() + ".asm")))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    programs.push_back({n, n + ".asm", {corpus / n / (n + ".asm")}});
  return programs;
}

class AddressPeerTest : public ::testing::TestWithParam<Program> {};

TEST_P(AddressPeerTest, PeersReadTheOutputsAsWritten) {
  for (const char* tool : {"srec_info", "srec_cat", "m68hc11-objcopy"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  const Program& p = GetParam();
  TempDir dir;
  for (const fs::path& f : p.files) dir.Write(f.filename().string(), ReadFile(f.string()));
  RunResult r = RunAssemblerProcess(
      dir.path(), {".B", "--srec=out.s19", "--ihex=out.hex", "--image=out.rom", p.main});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

  std::string said;
  EXPECT_EQ(Shell(dir, "srec_info out.s19", said), 0) << said;
  EXPECT_EQ(said.find("arning"), std::string::npos) << said;
  EXPECT_EQ(Shell(dir, "srec_info out.hex -intel", said), 0) << said;
  EXPECT_EQ(said.find("arning"), std::string::npos) << said;

  // The image spans the lowest to the highest address the S-records hold.
  AddressFile srec = ReadSRecordFile(dir.Read("out.s19"));
  ASSERT_TRUE(srec.ok) << srec.error;
  ASSERT_FALSE(srec.bytes.empty());
  const uint32_t low = srec.bytes.begin()->first, high = srec.bytes.rbegin()->first;
  const std::string range = std::to_string(low) + " " + std::to_string(high + 1);
  // srec_cat turns each text form into the bytes of the image.
  for (const char* form : {"out.s19", "out.hex -intel"}) {
    ASSERT_EQ(Shell(dir,
                    std::string("srec_cat ") + form + " -fill 0xFF " + range + " -offset -" +
                        std::to_string(low) + " -o cat.bin -binary",
                    said),
              0)
        << said;
    EXPECT_TRUE(dir.Read("cat.bin") == dir.Read("out.rom")) << form << " differs from --image";
  }
  ASSERT_EQ(
      Shell(dir, "m68hc11-objcopy -I srec -O binary --gap-fill 0xff out.s19 objcopy.bin", said), 0)
      << said;
  EXPECT_TRUE(dir.Read("objcopy.bin") == dir.Read("out.rom")) << "objcopy differs from --image";
}

INSTANTIATE_TEST_SUITE_P(Programs, AddressPeerTest, ::testing::ValuesIn(Programs()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace mc6800::test
