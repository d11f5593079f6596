// The progress display as a user sees it: the built assembler run under a
// pseudo-terminal (80 columns, no output translation), and the same run
// with standard error on a file, where no control sequence may appear.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

constexpr char kHide[] = "\x1b[?25l";
constexpr char kShow[] = "\x1b[?25h";
constexpr char kClear[] = "\x1b[K";
constexpr char kEmptyCell[] = "\u2568";
constexpr char kFilledCell[] = "\u2588";

struct TerminalRun {
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;
  std::string output;  // everything written to the terminal, both streams
};

// In a child process: becomes the assembler, run in dir.
[[noreturn]] void ExecAssembler(const std::string& dir, const std::vector<std::string>& args) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("6800"));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(MC6800_EXE, argv.data());
  _exit(127);
}

// Runs the assembler in dir with every standard stream on a new
// pseudo-terminal of the given width and collects what it writes.
TerminalRun RunOnTerminal(const std::string& dir, const std::vector<std::string>& args,
                          unsigned short columns = 80) {
  TerminalRun result;
  termios mode{};
  cfmakeraw(&mode);  // bytes pass unchanged: a line feed stays a line feed
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &mode, &size);
  if (pid < 0) return result;
  if (pid == 0) {
    ExecAssembler(dir, args);
  }
  result.started = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buf[4096];
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      // Nothing to read: stop once the child has gone and the line is dry.
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        pid = -1;
        while (poll(&p, 1, 50) > 0) {
          ssize_t n = read(master, buf, sizeof buf);
          if (n <= 0) break;
          result.output.append(buf, n);
        }
        break;
      }
      continue;
    }
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      result.output.append(buf, n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO: the terminal's other side is closed
  }
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  close(master);
  return result;
}

std::string Printable(const std::string& text) {
  std::string s;
  for (unsigned char c : text) {
    if (c == 0x1b)
      s += "\\e";
    else if (c == '\r')
      s += "\\r";
    else if (c == '\n')
      s += "\\n\n";
    else
      s += static_cast<char>(c);
  }
  return s;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const char kMain[] = " NOP\n INCLUDE defs.inc\n LDAA #$41\n RTS\n";
const char kDefs[] = " NOP\n";
const char kCode[] = "\x01\x01\x86\x41\x39";

TEST(TerminalProgress, LineCursorAndClearingOnATerminal) {
  TempDir dir;
  dir.Write("prog.asm", kMain);
  dir.Write("defs.inc", kDefs);
  TerminalRun r = RunOnTerminal(dir.path(), {".B", "prog"});
  if (!r.started) GTEST_SKIP() << "no pseudo-terminal available";
  ASSERT_FALSE(r.timedOut);
  const std::string& out = r.output;
  SCOPED_TRACE(Printable(out));
  EXPECT_EQ(r.exitCode, 0);

  // The cursor is hidden before the banner and shown again at the end,
  // after the last progress line.
  size_t hide = out.find(kHide);
  size_t banner = out.find("MC6800 Assembler v4.00.06\u00df.");
  ASSERT_NE(hide, std::string::npos);
  ASSERT_NE(banner, std::string::npos);
  EXPECT_LT(hide, banner);
  size_t show = out.rfind(kShow);
  ASSERT_NE(show, std::string::npos);
  EXPECT_GT(show, out.rfind(kHide));
  EXPECT_GT(show, out.rfind("prog.asm("));
  EXPECT_GT(show, out.rfind(kEmptyCell));
  EXPECT_NE(out.find(kClear), std::string::npos);

  // Progress lines of both files: the name right-aligned in 16 columns,
  // "(" and the line count in 4 columns. On opening, the main file has no
  // line and no cell read: 52 empty cells on an 80-column screen.
  EXPECT_NE(out.find("\r        prog.asm(   0) " + Repeat(kEmptyCell, 52)), std::string::npos);
  EXPECT_TRUE(std::regex_search(out, std::regex("\r        defs\\.inc\\( {3}[01]\\) ")));
  EXPECT_TRUE(std::regex_search(out, std::regex("\r        prog\\.asm\\( {3}[0-4]\\) ")));
  // The bar never has more than its 52 cells in one drawing.
  EXPECT_EQ(out.find(Repeat(kFilledCell, 53)), std::string::npos);
  EXPECT_EQ(out.find(Repeat(kEmptyCell, 53)), std::string::npos);

  // The summary lines take the progress line's place.
  EXPECT_NE(out.find("        defs.inc    1 line,      1($0001) byte.\n"), std::string::npos);
  EXPECT_NE(out.find("        prog.asm    4 lines,     5($0005) bytes.\n"), std::string::npos);

  // The code file is what it is without a terminal.
  ASSERT_TRUE(dir.Exists("prog.bin"));
  EXPECT_EQ(dir.Read("prog.bin"), std::string(kCode, sizeof kCode - 1));
}

TEST(TerminalProgress, DiagnosticStartsOnAClearedLine) {
  TempDir dir;
  dir.Write("prog.asm", " DB ''\n NOP\n");
  TerminalRun r = RunOnTerminal(dir.path(), {".B", "prog"});
  if (!r.started) GTEST_SKIP() << "no pseudo-terminal available";
  ASSERT_FALSE(r.timedOut);
  SCOPED_TRACE(Printable(r.output));
  EXPECT_EQ(r.exitCode, 1);
  // Back to the start of the progress line, the line cleared, the text.
  EXPECT_NE(r.output.find(std::string("\r") + kClear + "Warning 10 at prog.asm(1), "),
            std::string::npos);
  // The progress line comes back after the diagnostic.
  size_t warning = r.output.find("Warning 10 at prog.asm(1), ");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_NE(r.output.find("\r        prog.asm(", warning), std::string::npos);
  EXPECT_NE(r.output.rfind(kShow), std::string::npos);
  ASSERT_TRUE(dir.Exists("prog.bin"));
  EXPECT_EQ(dir.Read("prog.bin"), "\x01");
}

struct PlainCase {
  const char* name;
  const char* source;
  int exitCode;
  const char* diagnostic;
};

TEST(TerminalPlain, NoControlSequencesOffATerminal) {
  const PlainCase table[] = {
      {"clean", kMain, 0, nullptr},
      {"warning", " DB ''\n INCLUDE defs.inc\n NOP\n", 1, "Warning 10 at prog.asm(1), "},
      {"error", " NOP\n INCLUDE defs.inc\n BOGUS\n", 7, "* Error 103 at prog.asm(3), "},
  };
  for (const PlainCase& c : table) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("prog.asm", c.source);
    dir.Write("defs.inc", kDefs);
    RunResult r = RunAssemblerProcess(dir.path(), {".B", "prog"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    for (const std::string* stream : {&r.err, &r.out}) {
      SCOPED_TRACE(Printable(*stream));
      EXPECT_EQ(stream->find('\x1b'), std::string::npos);
      EXPECT_EQ(stream->find('\r'), std::string::npos);
      EXPECT_EQ(stream->find(kEmptyCell), std::string::npos);
      EXPECT_EQ(stream->find(kFilledCell), std::string::npos);
    }
    // No progress line, but the summary line of each file as usual.
    EXPECT_EQ(r.err.find("        prog.asm("), std::string::npos);
    EXPECT_EQ(r.err.find("        defs.inc("), std::string::npos);
    EXPECT_NE(r.out.find("        defs.inc    1 line,      1($0001) byte.\n"), std::string::npos);
    if (c.diagnostic)
      EXPECT_EQ(r.err.find(c.diagnostic), 0u);
    else
      EXPECT_EQ(r.err, "");
  }
}

// ---------------------------------------------------------------------------
// A run under a terminal as a shell with job control starts it: in a process
// group of its own, the terminal's foreground, whose parent (a stand-in for
// the shell) is in the same session, so that SIGTSTP really stops it. The
// source is a FIFO, so the test decides when the assembler reads on.

class JobOnTerminal {
 public:
  // Starts the assembler in dir; `pipeOut` puts its standard output on a
  // pipe (as with | tee) instead of the terminal.
  JobOnTerminal(const std::string& dir, const std::vector<std::string>& args, bool pipeOut = false)
      : dir_(dir) {
    int pidPipe[2], outPipe[2];
    if (pipe(pidPipe) != 0 || pipe(outPipe) != 0) return;
    termios mode{};
    cfmakeraw(&mode);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    leader_ = forkpty(&master_, nullptr, &mode, &size);
    if (leader_ < 0) return;
    if (leader_ == 0) {
      // The stand-in shell: the assembler in a foreground group of its own.
      signal(SIGTTOU, SIG_IGN);
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_DFL);
        if (pipeOut) dup2(outPipe[1], 1);
        close(outPipe[0]);
        close(outPipe[1]);
        ExecAssembler(dir, args);
      }
      setpgid(job, job);
      tcsetpgrp(0, job);
      if (write(pidPipe[1], &job, sizeof job) != sizeof job) _exit(125);
      close(outPipe[1]);
      int status = 0;
      while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    close(pidPipe[1]);
    close(outPipe[1]);
    outPipe_ = outPipe[0];
    if (read(pidPipe[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
    close(pidPipe[0]);
  }

  ~JobOnTerminal() {
    if (source_ >= 0) close(source_);
    if (job_ > 0) kill(job_, SIGKILL);
    if (leader_ > 0) waitpid(leader_, nullptr, 0);
    if (master_ >= 0) close(master_);
    if (outPipe_ >= 0) close(outPipe_);
  }

  bool started() const { return job_ > 0; }
  pid_t job() const { return job_; }
  int master() const { return master_; }
  const std::string& output() const { return output_; }

  // Opens the FIFO prog.asm once the assembler has opened it for reading.
  bool OpenSource() {
    for (int i = 0; i < 1000 && source_ < 0; ++i) {
      source_ = open((dir_ + "/prog.asm").c_str(), O_WRONLY | O_NONBLOCK);
      if (source_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return source_ >= 0;
  }
  void Feed(const std::string& text) {
    ASSERT_EQ(write(source_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void EndSource() {
    close(source_);
    source_ = -1;
  }

  // Reads the terminal until the output from `from` on holds `text`.
  bool WaitFor(const std::string& text, size_t from = 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ReadSome(100);
    }
    return true;
  }

  // Reads the terminal until the assembler has ended; its exit code.
  int Finish() {
    EndSource();
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(leader_, &status, WNOHANG) != leader_) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      ReadSome(20);
    }
    leader_ = -1;
    job_ = -1;
    while (ReadSome(50)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The process state letter in /proc (T when stopped).
  char State() const {
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t paren = text.rfind(')');
    return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
  }

  std::string PipedOutput() {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(outPipe_, buf, sizeof buf)) > 0) text.append(buf, n);
    return text;
  }

 private:
  bool ReadSome(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, n);
    return true;
  }

  std::string dir_;
  int master_ = -1;
  pid_t leader_ = -1;
  pid_t job_ = -1;
  int source_ = -1;
  int outPipe_ = -1;
  std::string output_;
};

const std::string kFirstProgress = "\r        prog.asm(   0) ";

// The reader fills its 32 KB window before it goes on, so the FIFO is fed
// in chunks larger than that: 8000 lines of NOP.
std::string Chunk() {
  return Repeat(" NOP\n", 8000);
}

// A stand-in shell's job on a new terminal, its source a FIFO; skips the test
// where no pseudo-terminal can be had.
#define START_JOB(job, dir, ...)                                      \
  ASSERT_EQ(mkfifo((dir).File("prog.asm").c_str(), 0600), 0);         \
  JobOnTerminal job((dir).path(), __VA_ARGS__);                       \
  if (!job.started()) GTEST_SKIP() << "no pseudo-terminal available"; \
  ASSERT_TRUE(job.OpenSource())

TEST(TerminalJob, ResizeRedrawsTheBarToTheNewWidth) {
  TempDir dir;
  START_JOB(job, dir, {".B", "prog"});
  // The file is first read as it opens, and the line drawn.
  job.Feed(Chunk());
  ASSERT_TRUE(job.WaitFor(kFirstProgress + Repeat(kEmptyCell, 52))) << Printable(job.output());
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 60;
  ASSERT_EQ(ioctl(job.master(), TIOCSWINSZ, &size), 0);  // SIGWINCH to the job
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  size_t mark = job.output().size();
  job.Feed(Chunk());
  // A FIFO has no size: the bar is full once a byte is read, and it now has
  // 60 - 28 cells.
  ASSERT_TRUE(job.WaitFor(Repeat(kFilledCell, 32), mark)) << Printable(job.output());
  EXPECT_EQ(job.output().find(Repeat(kFilledCell, 33), mark), std::string::npos);
  EXPECT_EQ(job.Finish(), 0) << Printable(job.output());
  EXPECT_NE(job.output().find("        prog.asm 16000 lines, 16000($3e80) bytes.\n"),
            std::string::npos);
}

TEST(TerminalJob, StopShowsTheCursorAndContinueRedraws) {
  TempDir dir;
  START_JOB(job, dir, {".B", "prog"});
  job.Feed(Chunk());
  ASSERT_TRUE(job.WaitFor(kFirstProgress)) << Printable(job.output());
  size_t mark = job.output().size();
  ASSERT_EQ(kill(job.job(), SIGTSTP), 0);
  // Cursor shown and the line cleared, then the job stops.
  ASSERT_TRUE(job.WaitFor(std::string(kShow) + "\r" + kClear, mark)) << Printable(job.output());
  char state = '?';
  for (int i = 0; i < 200 && (state = job.State()) != 'T'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(state == 'T' || state == 't') << state;  // t: stopped under a tracer
  mark = job.output().size();
  ASSERT_EQ(kill(job.job(), SIGCONT), 0);
  ASSERT_TRUE(job.WaitFor(kHide, mark)) << Printable(job.output());
  size_t hidden = job.output().find(kHide, mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  job.Feed(Chunk());
  // The progress line comes back whole after the continue.
  ASSERT_TRUE(job.WaitFor("\r        prog.asm(", hidden)) << Printable(job.output());
  EXPECT_EQ(job.Finish(), 0) << Printable(job.output());
  EXPECT_NE(job.output().find("        prog.asm 16000 lines, 16000($3e80) bytes.\n"),
            std::string::npos);
  EXPECT_GT(job.output().rfind(kShow), job.output().rfind(kHide));
}

TEST(TerminalJob, NoProgressLineWhenStandardOutputIsAPipe) {
  TempDir dir;
  START_JOB(job, dir, {".B", "prog"}, true);
  job.Feed(" NOP\n BOGUS\n");
  EXPECT_EQ(job.Finish(), 7);
  const std::string& screen = job.output();
  SCOPED_TRACE(Printable(screen));
  // The diagnostic on the terminal, but no progress line nor its bar.
  EXPECT_NE(screen.find("* Error 103 at prog.asm(2), "), std::string::npos);
  EXPECT_EQ(screen.find("        prog.asm("), std::string::npos);
  EXPECT_EQ(screen.find(kEmptyCell), std::string::npos);
  EXPECT_EQ(screen.find(kFilledCell), std::string::npos);
  // The banner and the file's line went down the pipe, without controls.
  std::string piped = job.PipedOutput();
  EXPECT_NE(piped.find("MC6800 Assembler"), std::string::npos) << piped;
  EXPECT_NE(piped.find("        prog.asm    2 lines,     1($0001) byte.\n"), std::string::npos)
      << piped;
  EXPECT_EQ(piped.find('\x1b'), std::string::npos) << piped;
}

}  // namespace
}  // namespace mc6800::test
