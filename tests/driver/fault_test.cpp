// Faults from outside the source: every output file on a full device, include
// files that cannot be read or go away, an interrupt in the middle of a long
// run, and several runs at once in one directory. None may leave a partial or
// temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_checks.h"

extern char** environ;

namespace mc6800::test {
namespace {

using Files = std::vector<std::string>;

Files FilesIn(const TempDir& dir) {
  Files names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// 3000 NOPs make a code file of 3000 bytes and a listing of some 100 KB.
std::string Nops() {
  return "\tORG\t$100\n" + Repeat("\tNOP\n", 3000);
}

std::string Labels() {
  std::string text = "\tORG\t$100\n";
  for (int i = 0; i < 3000; ++i) text += "L" + std::to_string(i) + "\tNOP\n";
  return text;
}

struct FullDeviceCase {
  const char* name;
  std::string source;
  Files args;
  std::string diagnostic;  // on standard output and error together
  Files left;
};

class FullDeviceTest : public ::testing::TestWithParam<FullDeviceCase> {};

TEST_P(FullDeviceTest, ReportsAndLeavesNoPartialFile) {
  const FullDeviceCase& c = GetParam();
  TempDir dir;
  dir.Write("prog.asm", c.source);
  RunResult r = RunAssemblerProcess(dir.path(), c.args, 60, nullptr, 0, 16 * 1024);
  EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out + r.err, c.diagnostic)) << r.out << r.err;
  EXPECT_EQ(FilesIn(dir), c.left);
  if (std::find(c.left.begin(), c.left.end(), "prog.bin") != c.left.end()) {
    EXPECT_EQ(dir.Read("prog.bin"), std::string(3000, '\x01'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FullDeviceTest,
    ::testing::Values(
        FullDeviceCase{
            "CodeFile", "\tORG\t$100\n\tDS\t40000\n", {".B", "prog"}, "* Error 253", {"prog.asm"}},
        FullDeviceCase{"Listing",
                       Nops(),
                       {"/L", ".B", "prog"},
                       "Error writing listing file!",
                       {"prog.asm", "prog.bin"}},
        FullDeviceCase{
            "CrossReference", Labels(), {"/X", ".B", "prog"}, "* Error 252", {"prog.asm"}},
        FullDeviceCase{"ErrorFile",
                       Repeat("\tLDAA\t#\n", 3000),
                       {"/E", ".B", "prog"},
                       "*** Error file could not be written: prog.err",
                       {"prog.asm"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FaultTest, ErrorFileOnADeviceIsNeitherKeptNorRemoved) {
  // With no error the error file is deleted, but a device is left alone.
  TempDir dir;
  dir.Write("prog.asm", " NOP\n");
  RunResult r = RunAssemblerProcess(dir.path(), {"/E/dev/full", ".B", "prog"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

struct UnreadableCase {
  const char* name;
  const char* include;
  const char* diagnostic;
};

class UnreadableIncludeTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableIncludeTest, StopsWithItsDiagnostic) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub.asm"));
  dir.Write("prog.asm",
            std::string("\tORG\t$100\n\tNOP\n\tINCLUDE\t") + GetParam().include + "\n\tNOP\n");
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "prog"});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_TRUE(Contains(r.err, GetParam().diagnostic)) << r.err;
  EXPECT_EQ(FilesIn(dir), (Files{"prog.asm", "sub.asm"}));
}

INSTANTIATE_TEST_SUITE_P(Includes, UnreadableIncludeTest,
                         ::testing::Values(UnreadableCase{"Missing", "gone.asm",
                                                          "* Error 202 at prog.asm(3), <gone.asm>"},
                                           UnreadableCase{"Directory", "sub.asm",
                                                          "* Error 202 at prog.asm(3), <sub.asm>"},
                                           // Opens, but every read fails.
                                           UnreadableCase{"ReadFails", "/proc/self/mem",
                                                          "* Error 201 at /proc/self/mem(1)"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FaultTest, IncludeFileRemovedWhileTheRunGoesOn) {
  // Whether the file goes before or after it was opened, the run ends
  // either with the whole code or with 202 and no code file.
  TempDir dir;
  dir.Write("inc.asm", Repeat("; a long include file\n", 400000) + "\tDB\t2\n");
  dir.Write("prog.asm", "\tORG\t$100\n\tDB\t1\n\tINCLUDE\tinc.asm\n\tDB\t3\n");
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "prog"}, 60, [&](int) {
    usleep(20 * 1000);
    unlink(dir.File("inc.asm").c_str());
  });
  if (r.exitCode == 0) {
    EXPECT_EQ(dir.Read("prog.bin"), "\x01\x02\x03");
    EXPECT_EQ(FilesIn(dir), (Files{"prog.asm", "prog.bin"}));
  } else {
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_TRUE(Contains(r.err, "* Error 202")) << r.err;
    EXPECT_EQ(FilesIn(dir), Files{"prog.asm"});
  }
}

// About a million lines in blocks of 20000 two-byte instructions, each block
// at its own origin: a code file of some 2 MB that takes a while to make.
std::string LongProgram(int value) {
  std::string block = "\tORG\t$1000\n" + Repeat("\tLDAA\t#" + std::to_string(value) + "\n", 20000);
  return Repeat(block, 50);
}

TEST(FaultTest, InterruptInALongRunLeavesNoCodeFile) {
  TempDir dir;
  dir.Write("prog.asm", LongProgram(1));
  dir.Write("prog.bin", "an earlier run's code");
  // The interrupt comes once the run has written its first code, so that it
  // falls in the middle however fast the run is.
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "prog"}, 60, [&dir](int pid) {
    for (int waited = 0; FilesIn(dir).size() < 3 && waited < 20000; ++waited) usleep(500);
    kill(pid, SIGINT);
  });
  EXPECT_EQ(r.signal, SIGINT) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Terminated!")) << r.out;
  // No temporary file, and the final name keeps what was there before.
  EXPECT_EQ(FilesIn(dir), (Files{"prog.asm", "prog.bin"}));
  EXPECT_EQ(dir.Read("prog.bin"), "an earlier run's code");
}

pid_t SpawnAssembler(const std::string& dir, const std::string& name) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string exe = MC6800_EXE;
  std::vector<char*> argv = {const_cast<char*>("6800"), const_cast<char*>(".B"),
                             const_cast<char*>(name.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(FaultTest, ParallelRunsInOneDirectoryEachMakeTheirOwnCode) {
  // Two programs, each assembled twice at the same time, as a parallel make
  // may do: every run ends well and both code files are whole and right.
  TempDir dir;
  dir.Write("a.asm", LongProgram(0x11));
  dir.Write("b.asm", LongProgram(0x22));
  std::vector<pid_t> pids;
  for (const char* name : {"a", "b", "a", "b"}) pids.push_back(SpawnAssembler(dir.path(), name));
  for (pid_t pid : pids) {
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(dir.Read("a.bin"), Repeat("\x86\x11", 1000000));
  EXPECT_EQ(dir.Read("b.bin"), Repeat("\x86\x22", 1000000));
  EXPECT_EQ(FilesIn(dir), (Files{"a.asm", "a.bin", "b.asm", "b.bin"}));
}

}  // namespace
}  // namespace mc6800::test
