// End-to-end case files: the source files of a run, its arguments, and what
// it must give (exit code, standard output and error, files).
//
//   # what the case shows
//   args: /E prog
//   === file prog.asm          (each line ends with a line feed)
//   === file raw.asm escaped   (no line ends added; \r \n \t \\ \xHH)
//   === dir sub
//   === exit 7
//   === stdout                 ({BANNER} is the banner line, {*} any text,
//                               {USAGE} on a line of its own the usage text)
//   === stderr
//   === expect prog.err crlf   (each line ends with CR LF; or escaped)
//   === absent prog.bin
//   === only prog.asm prog.err (every file left in the directory)
//
// When a message changes on purpose, run the case tests with
// MC6800_REWRITE_CASES=1 in the environment, e.g.
//   MC6800_REWRITE_CASES=1 ctest --test-dir build -R '^Cases/'
//   MC6800_REWRITE_CASES=1 build/mc6800_tests --gtest_filter='Cases/*'
// Each case file's exit, stdout, stderr and expect sections are then
// rewritten from the separate-process run before it is checked: lines the
// old pattern still matches are kept as written ({BANNER}, {USAGE}, {*}),
// new lines are written as they came (a whole usage text as {USAGE}, the
// banner as {BANNER}), and everything else (comments, args, the input
// files, absent and only) is kept byte for byte. A case that still passes
// is left unchanged. Read the diff before committing it: a new line with
// text that differs from run to run (times) needs its {*} put in by hand.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/program_text.h"

namespace mc6800::test {

struct CaseFile {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> dirs;
  std::optional<int> exitCode;
  std::optional<std::string> out, err;
  std::vector<std::pair<std::string, std::string>> expectFiles;
  std::vector<std::string> absent;
  std::optional<std::vector<std::string>> only;
};

CaseFile ParseCaseFile(const std::string& name, const std::string& text);

// Matches text against a pattern in which {*} stands for any run of
// characters; every line of the pattern must match one line of the text.
bool MatchLines(const std::string& pattern, const std::string& text);

// What a run gave, for rewriting a case: the exit code (-1 when the process
// did not exit), standard output and error, and the content of each file the
// case expects that the run left, by the name the case gives it.
struct CaseOutcome {
  int exitCode = -1;
  std::string out, err;
  std::map<std::string, std::string> files;
};

// The case text with its exit, stdout, stderr and expect sections made to
// hold the outcome. An expect section keeps its form (line feeds, CR LF)
// where the new content can be written in it and becomes escaped otherwise;
// one whose file the run did not leave is kept as it is.
std::string RewriteCaseText(const std::string& text, const CaseOutcome& outcome);

}  // namespace mc6800::test
