// The progress display as a user sees it: the built assembler run under a
// pseudo-terminal (80 columns, no output translation), and the same run
// with standard error on a file, where no control sequence may appear.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <string>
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
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("6800"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(MC6800_EXE, argv.data());
    _exit(127);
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

}  // namespace
}  // namespace mc6800::test
