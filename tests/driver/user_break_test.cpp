// The user break: a signal only records the request; the run notices it at
// the next source line and ends as a cut-short run, leaving no output
// behind, and the program then ends by that signal. The source is a FIFO, so the test decides
// exactly when the signal arrives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
  EXPECT_EQ(r.signal, GetParam().signal);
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
  EXPECT_EQ(r.signal, SIGINT);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"inc.asm", "prog.asm"}));
}

// Starts argv in dir as a process group of its own, standard output and
// error on the file `log`, with SIGINT at its default or ignored.
pid_t StartGroup(const std::string& dir, const std::vector<std::string>& args, bool ignoreInt) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    signal(SIGINT, ignoreInt ? SIG_IGN : SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(126);
    int log = open("log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(log, 1);
    dup2(log, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  return pid;
}

// Ctrl-C sends SIGINT to the whole foreground group: the shell and the
// assembler. A shell goes on with its loop when the command exits normally
// (it took the signal as handled); the assembler ends by the signal, so the
// loop stops there.
TEST(UserBreakInAScript, ShellLoopStopsAtTheInterrupt) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("a.asm").c_str(), 0600), 0);
  dir.Write("b.asm", " NOP\n");
  const std::string loop =
      std::string("for f in a b; do '") + MC6800_EXE + "' .B $f; echo \"next $f $?\"; done";
  pid_t shell = StartGroup(dir.path(), {"bash", "-c", loop}, false);
  ASSERT_GT(shell, 0);
  int fd = open(dir.File("a.asm").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  WriteAll(fd, " NOP\n");
  usleep(200 * 1000);  // the first run waits for more source
  kill(-shell, SIGINT);
  usleep(200 * 1000);
  close(fd);
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  std::string log = ReadFile(dir.File("log"));
  EXPECT_EQ(log.find("next"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.bin")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.bin")));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << log;
}

// A command started with SIGINT ignored (a background job of a script, or
// under nohup-like wrappers) is not interrupted by it.
TEST(UserBreakInAScript, IgnoredInterruptStaysIgnored) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("prog.asm").c_str(), 0600), 0);
  pid_t pid = StartGroup(dir.path(), {MC6800_EXE, ".B", "prog"}, true);
  ASSERT_GT(pid, 0);
  int fd = open(dir.File("prog.asm").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  WriteAll(fd, " NOP\n");
  usleep(200 * 1000);
  kill(pid, SIGINT);
  usleep(200 * 1000);
  WriteAll(fd, " NOP\n");
  close(fd);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::string log = ReadFile(dir.File("log"));
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_EQ(ReadFile(dir.File("prog.bin")), "\x01\x01");
}

INSTANTIATE_TEST_SUITE_P(Signals, UserBreakTest,
                         ::testing::Values(BreakCase{SIGINT, "Interrupt"},
                                           BreakCase{SIGTERM, "Terminate"},
                                           BreakCase{SIGHUP, "HangUp"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
