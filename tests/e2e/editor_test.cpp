// The GNU form of the diagnostics as an editor reads it: Vim's default
// 'errorformat' takes each line, in the main file and in an include file,
// as an entry with its file, line and column (a line without a column too).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

struct Entry {
  std::string file;
  int line;
  int column;  // 0: none
  std::string text;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << e.file << ":" << e.line << " col " << e.column << ": " << e.text;
}

// The valid entries of the quickfix list as :clist shows them.
std::vector<Entry> QuickfixEntries(const std::string& listing) {
  std::vector<Entry> entries;
  const std::regex withColumn(R"(^\s*\d+ (\S+):(\d+) col (\d+): (.*)$)");
  const std::regex withoutColumn(R"(^\s*\d+ (\S+):(\d+): (.*)$)");
  std::istringstream lines(listing);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, withColumn))
      entries.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), m[4]});
    else if (std::regex_match(line, m, withoutColumn))
      entries.push_back({m[1], std::stoi(m[2]), 0, m[3]});
  }
  return entries;
}

// Vim reads the error file prog.err as :cfile would and lists what it took.
std::string VimList(const std::string& vim, const TempDir& dir) {
  RunResult v =
      RunProgramProcess(vim, dir.path(),
                        {"-es", "-u", "NONE", "-i", "NONE", "-N", "-c", "cgetfile prog.err", "-c",
                         "redir! > list.txt", "-c", "clist", "-c", "redir END", "-c", "qa!"},
                        60);
  EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
  return dir.Read("list.txt");
}

TEST(EditorQuickfix, VimTakesEveryDiagnosticWithItsPlace) {
  const std::string vim = FindOnPath("vim");
  if (vim.empty()) GTEST_SKIP() << "vim is not installed";
  TempDir dir;
  dir.Write("prog.asm", "\tORG\t$100\n\tLDAA\t#300\n\tINCLUDE\tsub.inc\n\tLDAA\tUNDEF\n");
  dir.Write("sub.inc", "\tNOP\nLOOP\tBOGUS\n");
  RunResult r = RunAssemblerProcess(dir.path(), {"--diag=gnu", "/E", ".B", "prog"});
  ASSERT_EQ(r.exitCode, 7) << r.err;
  const std::vector<Entry> want = {
      {"prog.asm", 2, 8, "warning 1: Value does not fit in a byte"},
      {"sub.inc", 2, 6, "error 103: Unknown instruction or directive"},
      {"prog.asm", 4, 0, "error 136: <UNDEF> Undefined symbol"},
  };
  const std::string list = VimList(vim, dir);
  EXPECT_EQ(QuickfixEntries(list), want) << list;
}

TEST(EditorQuickfix, AnExpansionGivesTheBodyLineAndTheCall) {
  const std::string vim = FindOnPath("vim");
  if (vim.empty()) GTEST_SKIP() << "vim is not installed";
  TempDir dir;
  dir.Write("prog.asm", "\tORG\t$100\n\tINCLUDE\tdefs.inc\n\tPUT\tBOGUS\n");
  dir.Write("defs.inc", "PUT\tMACRO\n\tLDAA\t#\\1\n\tENDM\n");
  RunResult r = RunAssemblerProcess(dir.path(), {"--diag=gnu", "/E", ".B", "prog"});
  ASSERT_EQ(r.exitCode, 7) << r.err;
  const std::vector<Entry> want = {
      {"defs.inc", 2, 0, "error 136: <BOGUS> Undefined symbol"},
  };
  const std::string list = VimList(vim, dir);
  // The undefined name is found at the end: its line, without a column,
  // and no call (the report is not made while the expansion is read).
  EXPECT_EQ(QuickfixEntries(list), want) << list;

  dir.Write("prog.asm", "\tORG\t$100\n\tINCLUDE\tdefs.inc\n\tPUT\t300\n\tBOGUS\n");
  r = RunAssemblerProcess(dir.path(), {"--diag=gnu", "/E", ".B", "prog"});
  ASSERT_EQ(r.exitCode, 7) << r.err;
  const std::vector<Entry> notes = {
      {"defs.inc", 2, 8, "warning 1: Value does not fit in a byte"},
      {"prog.asm", 3, 2, "note: in expansion of macro 'PUT'"},
      {"prog.asm", 4, 2, "error 103: Unknown instruction or directive"},
  };
  const std::string second = VimList(vim, dir);
  EXPECT_EQ(QuickfixEntries(second), notes) << second;
}

TEST(EditorQuickfix, TheDesignedFormIsNoQuickfixEntry) {
  // The default form stays as it is: Vim finds no file and line in it.
  const std::string vim = FindOnPath("vim");
  if (vim.empty()) GTEST_SKIP() << "vim is not installed";
  TempDir dir;
  dir.Write("prog.asm", "\tORG\t$100\n\tBOGUS\n");
  RunResult r = RunAssemblerProcess(dir.path(), {"/E", ".B", "prog"});
  ASSERT_EQ(r.exitCode, 7) << r.err;
  const std::string list = VimList(vim, dir);
  EXPECT_TRUE(QuickfixEntries(list).empty()) << list;
}

}  // namespace
}  // namespace mc6800::test
