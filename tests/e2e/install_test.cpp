// The installed layout: `cmake --install` puts the program, its message file
// and the manual page under a prefix, and the installed program, run from
// elsewhere, reads its texts from that message file. The manual page renders
// without warnings and has an entry for every option the usage shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

const std::string kInstalledProgram = "bin/6800";
const std::string kInstalledMessageFile = "share/6800/Kor_6800.err";
const std::string kInstalledManPage = "share/man/man1/6800.1";

// Installs the build tree under `prefix`; DESTDIR is unset for the install,
// so that the files land exactly there. Naming the (only) component keeps
// the manifest of a real install from this build tree: cmake then writes
// install_manifest_Unspecified.txt instead.
RunResult Install(const TempDir& prefix) {
  return RunProgramProcess(
      MC6800_CMAKE, prefix.path(),
      {"-E", "env", "--unset=DESTDIR", MC6800_CMAKE, "--install", MC6800_BINARY_DIR, "--prefix",
       prefix.path(), "--component", "Unspecified"},
      120);
}

// A source whose only fault is a name it never defines.
const char kUndefinedSource[] = "\tORG\t$1000\n\tLDAA\tNOWHERE\n";

TEST(Install, PutsProgramMessageFileAndManualPageUnderThePrefix) {
  TempDir prefix;
  RunResult install = Install(prefix);
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  EXPECT_EQ(access(prefix.File(kInstalledProgram).c_str(), X_OK), 0);
  const std::string messages = ReadFile(MC6800_GENERATED_MSGFILE);
  ASSERT_FALSE(messages.empty());
  // Compared as a whole; the bytes would make an unreadable message.
  EXPECT_TRUE(prefix.Read(kInstalledMessageFile) == messages)
      << prefix.File(kInstalledMessageFile) << " is not " << MC6800_GENERATED_MSGFILE;
  const std::string page = ReadFile(MC6800_MAN_PAGE);
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(prefix.Read(kInstalledManPage) == page)
      << prefix.File(kInstalledManPage) << " is not " << MC6800_MAN_PAGE;

  // The installed program is the built one.
  TempDir work;
  RunResult installed =
      RunProgramProcess(prefix.File(kInstalledProgram), work.path(), {"--version"});
  RunResult built = RunAssemblerProcess(work.path(), {"--version"});
  EXPECT_EQ(installed.exitCode, 0);
  EXPECT_FALSE(built.out.empty());
  EXPECT_EQ(installed.out, built.out);
}

TEST(Install, InstalledProgramReadsTheInstalledMessageFile) {
  TempDir prefix;
  RunResult install = Install(prefix);
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  const std::string program = prefix.File(kInstalledProgram);

  TempDir work;
  work.Write("prog.asm", kUndefinedSource);
  RunResult r = RunProgramProcess(program, work.path(), {".B", "prog"});
  EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
  EXPECT_NE(r.err.find("* Error 136 at prog.asm(2), <NOWHERE> Undefined symbol"), std::string::npos)
      << r.err;
  EXPECT_FALSE(work.Exists("prog.bin"));

  // The texts built into the program read the same, so the installed
  // message file is replaced by one with a text of its own: the program
  // shows that text, which it can only have found in share/6800.
  const std::string marked = "Undefined symbol (installed message file)";
  std::string catalogue = ReadFile(MC6800_CATALOGUE_TXT);
  const std::string line = "\n136 Undefined symbol\n";
  size_t at = catalogue.find(line);
  ASSERT_NE(at, std::string::npos);
  catalogue.replace(at, line.size(), "\n136 " + marked + "\n");
  TempDir tool;
  RunResult made =
      RunProgramProcess(MC6800_MAKE_MESSAGE_FILE, tool.path(),
                        {tool.Write("messages.txt", catalogue), prefix.File(kInstalledMessageFile),
                         tool.File("builtin.inc")});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  r = RunProgramProcess(program, work.path(), {".B", "prog"});
  EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
  EXPECT_NE(r.err.find("<NOWHERE> " + marked), std::string::npos) << r.err;

  // Without any message file the built-in texts still give the message.
  ASSERT_EQ(unlink(prefix.File(kInstalledMessageFile).c_str()), 0);
  r = RunProgramProcess(program, work.path(), {".B", "prog"});
  EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
  EXPECT_NE(r.err.find("<NOWHERE> Undefined symbol"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(marked), std::string::npos) << r.err;
}

TEST(ManPage, RendersWithoutWarnings) {
  const std::string groff = FindOnPath("groff");
  if (groff.empty()) GTEST_SKIP() << "groff is not installed";
  TempDir dir;
  RunResult r = RunProgramProcess(groff, dir.path(), {"-ww", "-man", "-z", MC6800_MAN_PAGE});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // The same check on a page with an unknown macro does warn.
  const std::string broken = dir.Write("broken.1", ".TH X 1\n.SH NAME\n.XQ x\n");
  r = RunProgramProcess(groff, dir.path(), {"-ww", "-man", "-z", broken});
  EXPECT_NE(r.err, "");
}

// A roff line as text: the escapes for the dash, the backslash, font changes
// and the zero-width characters are resolved, and the quotes and blanks that
// separate macro arguments are dropped.
std::string PlainTag(std::string line) {
  size_t blank = line.find(' ');
  line = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  static const std::regex escape(R"(\\f[BIRP]|\\&|\\\||\\\^|")");
  line = std::regex_replace(line, escape, "");
  line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
  line = std::regex_replace(line, std::regex(R"(\\e)"), "\\");
  std::string plain;
  for (char c : line)
    if (c != ' ') plain += c;
  return plain;
}

// The tags of the page's .TP entries, each split at its commas:
// ".BR /W ", " /W+" gives "/W" and "/W+".
std::vector<std::string> EntryTags(const std::string& page) {
  std::vector<std::string> tags;
  std::istringstream lines(page);
  std::string line;
  bool tagNext = false;
  while (std::getline(lines, line)) {
    if (tagNext) {
      std::string plain = PlainTag(line);
      size_t start = 0;
      for (;;) {
        size_t comma = plain.find(',', start);
        tags.push_back(plain.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    tagNext = line.rfind(".TP", 0) == 0;
  }
  return tags;
}

// The options the program's usage shows: the long ones by their name
// ("--srec"), the others by their prefix and letter ("/D", ".O", "@").
std::set<std::string> UsageOptions() {
  TempDir dir;
  RunResult r = RunAssemblerProcess(dir.path(), {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  std::set<std::string> options;
  static const std::regex item(R"(^  (--[a-z][a-z0-9-]*|[/.][A-Z]|@))");
  std::istringstream lines(r.out);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_search(line, m, item)) options.insert(m[1]);
  return options;
}

bool HasEntry(const std::vector<std::string>& tags, const std::string& option) {
  const bool isLong = option.rfind("--", 0) == 0;
  for (const std::string& tag : tags) {
    if (tag.rfind(option, 0) != 0) continue;
    // A long option's name ends there: --image is no entry for --im.
    if (!isLong || tag.size() == option.size()) return true;
    char next = tag[option.size()];
    if (!std::isalnum(static_cast<unsigned char>(next)) && next != '-') return true;
  }
  return false;
}

TEST(ManPage, HasAnEntryForEveryOptionOfTheUsage) {
  const std::string page = ReadFile(MC6800_MAN_PAGE);
  ASSERT_FALSE(page.empty());
  const std::vector<std::string> tags = EntryTags(page);
  const std::set<std::string> options = UsageOptions();
  // The usage was read: it shows both kinds of option.
  ASSERT_TRUE(options.count("--help") && options.count("--srec") && options.count("/D") &&
              options.count(".B"))
      << options.size() << " options read from the usage";
  for (const std::string& option : options)
    EXPECT_TRUE(HasEntry(tags, option)) << option << " has no entry in " << MC6800_MAN_PAGE;
  // An entry is needed, a mention in the text is not enough.
  EXPECT_FALSE(HasEntry(tags, "--im"));
  EXPECT_FALSE(HasEntry(tags, "--no-such-option"));
}

TEST(ManPage, HasTheSectionsOfAManualPage) {
  const std::string page = ReadFile(MC6800_MAN_PAGE);
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "SOURCE LANGUAGE",
                              "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
}

}  // namespace
}  // namespace mc6800::test
