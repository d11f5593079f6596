// End-to-end case files: the source files of a run, its arguments, and what
// it must give (exit code, standard output and error, files).
//
//   # what the case shows
//   args: /E prog
//   === file prog.asm          (each line ends with a line feed)
//   === file raw.asm escaped   (no line ends added; \r \n \t \\ \xHH)
//   === dir sub
//   === exit 7
//   === stdout                 ({BANNER} is the banner line, {*} any text)
//   === stderr
//   === expect prog.err crlf   (each line ends with CR LF; or escaped)
//   === absent prog.bin
//   === only prog.asm prog.err (every file left in the directory)
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The banner line the program writes first.
std::string BannerLine();

}  // namespace mc6800::test
