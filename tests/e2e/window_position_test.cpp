// A program gives the same code wherever its lines fall in the 100-byte
// source window: each dialect program of tests/dialects is assembled as it
// is and behind a comment line of every length from 1 to 100, which moves
// every later line to every offset in the window. Tokens that the reader
// takes apart across a refill (escaped quotes, number suffixes, two-byte
// operators) show here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDialects = fs::path(MC6800_EXAMPLES).parent_path() / "tests" / "dialects";

struct Program {
  std::string syntax;
  fs::path file;
};

std::vector<Program> Programs() {
  std::vector<Program> programs;
  std::error_code ec;
  for (const auto& dir : fs::directory_iterator(kDialects, ec)) {
    if (!dir.is_directory()) continue;
    for (const auto& e : fs::directory_iterator(dir.path(), ec))
      if (e.path().extension() == ".asm")
        programs.push_back({dir.path().filename().string(), e.path()});
  }
  return programs;
}

TEST(WindowPosition, EveryDialectProgramGivesTheSameCodeWhereverItsLinesFall) {
  const std::vector<Program> programs = Programs();
  if (programs.empty()) GTEST_SKIP() << "no dialect programs at " << kDialects;
  for (const Program& p : programs) {
    SCOPED_TRACE(p.file.string());
    std::vector<SourceFile> includes;
    for (const auto& e : fs::directory_iterator(p.file.parent_path()))
      if (e.path().extension() == ".inc")
        includes.push_back({e.path().filename().string(), ReadFile(e.path().string())});
    const std::string source = ReadFile(p.file.string());
    const std::vector<std::string> args = {".B", "--syntax=" + p.syntax};
    const AssemblyResult plain = Assemble(source, args, includes);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_FALSE(plain.code.empty());
    for (int shift = 1; shift <= 100; ++shift) {
      const std::string comment = ";" + std::string(static_cast<size_t>(shift - 1), 'x') + "\n";
      const AssemblyResult moved = Assemble(comment + source, args, includes);
      ASSERT_EQ(moved.exitCode, 0) << "shift " << shift << "\n" << moved.err;
      ASSERT_TRUE(moved.code == plain.code) << "shift " << shift;
    }
  }
}

}  // namespace
}  // namespace mc6800::test
