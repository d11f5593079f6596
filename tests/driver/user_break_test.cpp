// The user break: a signal only records the request; the run notices it at
// the next source line and ends as a cut-short run with exit code 255,
// leaving no output behind. The source is a FIFO, so the test decides
// exactly when the signal arrives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e/case_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

void WriteAll(int fd, const std::string& text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

struct BreakCase {
  int signal;
  const char* name;
};

class UserBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(UserBreakTest, EndsAsCutShortRunAtNextLine) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("prog.asm").c_str(), 0600), 0);
  RunResult r = RunAssemblerProcess(dir.path(), {"/E", "prog"}, 30, [&](int pid) {
    int fd = open(dir.File("prog.asm").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    WriteAll(fd, " NOP\n NOP\n");
    usleep(200 * 1000);  // the assembler now waits for more source
    kill(pid, GetParam().signal);
    usleep(200 * 1000);
    WriteAll(fd, " NOP\n NOP\n");
    close(fd);
  });
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, BannerLine() + "\n\nTerminated!\n");
  EXPECT_EQ(r.err, "Terminated!\n");
  // The empty error file is removed: no error was counted.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"prog.asm"});
}

// A break in the listing pass comes after the code file and the outputs
// that carry addresses got their final names: they go all the same. The
// include file is a FIFO, read once by each pass.
TEST(UserBreakAfterOutputs, RemovesTheFilesAlreadyNamed) {
  TempDir dir;
  dir.Write("prog.asm", "\tORG\t$E000\n\tNOP\n\tINCLUDE\tinc.asm\n");
  ASSERT_EQ(mkfifo(dir.File("inc.asm").c_str(), 0600), 0);
  RunResult r = RunAssemblerProcess(
      dir.path(), {"/L", ".B", "--srec", "--ihex", "--image", "prog"}, 30, [&](int pid) {
        int fd = open(dir.File("inc.asm").c_str(), O_WRONLY);  // the assembly pass
        ASSERT_GE(fd, 0);
        WriteAll(fd, "\tNOP\n");
        close(fd);
        // The assembly pass has ended once the outputs have their names;
        // only then is the FIFO opened again, for the listing pass.
        for (int i = 0; i < 500 && !std::filesystem::exists(dir.File("prog.s19")); ++i)
          usleep(10 * 1000);
        ASSERT_TRUE(std::filesystem::exists(dir.File("prog.s19")));
        ASSERT_TRUE(std::filesystem::exists(dir.File("prog.rom")));
        fd = open(dir.File("inc.asm").c_str(), O_WRONLY);  // the listing pass
        ASSERT_GE(fd, 0);
        WriteAll(fd, "\tNOP\n");
        usleep(200 * 1000);
        kill(pid, SIGINT);
        usleep(200 * 1000);
        WriteAll(fd, "\tNOP\n");
        close(fd);
      });
  EXPECT_EQ(r.exitCode, 255);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"inc.asm", "prog.asm"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, UserBreakTest,
                         ::testing::Values(BreakCase{SIGINT, "Interrupt"},
                                           BreakCase{SIGTERM, "Terminate"},
                                           BreakCase{SIGHUP, "HangUp"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
