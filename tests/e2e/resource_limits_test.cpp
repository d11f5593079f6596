// Sources at the limits of size and shape: a million lines with a hundred
// thousand symbols in the name order that makes one long tree, a line of
// 10 MB, expressions of a million operators or parentheses, expressions
// waiting for thousands of names, and include files nested until the file
// handles run out. Each ends with the right result or a clear diagnostic.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "source/packing.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

// The bytes a name is ordered by in the symbol trees: its packed words from
// the one holding the first characters, each low byte first.
std::string OrderBytes(const std::string& name) {
  PackedName p;
  int words = PackName(name.data(), static_cast<int>(name.size()), p);
  std::string bytes;
  for (int i = kMaxPackedWords - words; i < kMaxPackedWords; ++i) {
    bytes += static_cast<char>(p.w[i] & 0xFF);
    bytes += static_cast<char>(p.w[i] >> 8);
  }
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// 100,000 names of one packed length, each defined in name order, so that
// each joins the tree as the right child of the one before: one chain. Half
// are used before their definition. Ten lines a name make a million lines.
TEST(ResourceLimits, MillionLinesWithAHundredThousandSymbolsInChainOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("S" + std::to_string(100000 + i));
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return OrderBytes(a) < OrderBytes(b);
  });
  std::string source;
  source.reserve(12 << 20);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (i % 2 == 0) source += "\tLDX\t" + n + "\n";  // forward: extended form
    source += n + "\tEQU\t" + std::to_string(i % 200) + "\n";
    source += "\tLDAA\t" + n + "\n";  // known: direct form
    source += "* a comment line\n\n; and another\n";
    source += "\tNOP\n\tNOP\n\tINX\n";
    if (i % 2 != 0) source += "\tTSTA\n";
    source += "\tDB\t" + n + "\n";
  }
  TempDir dir;
  dir.Write("big.asm", source);
  auto start = std::chrono::steady_clock::now();
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "/X", "big"}, 120);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "1000000 lines, ")) << r.out;
  // A quadratic walk down the chain would take minutes.
  EXPECT_LT(seconds, 60.0);

  std::string code = dir.Read("big.bin");
  ASSERT_EQ(code.size(), 50000u * 3 + 100000u * 2 + 100000u * 3 + 50000u + 100000u);
  // The first name: LDX S.. (extended, forward, value 0), S.. EQU 0,
  // LDAA S.. (direct), NOP NOP INX, DB 0; the second: LDAA (direct, 1)...
  EXPECT_EQ(code.substr(0, 11), std::string("\xFE\x00\x00\x96\x00\x01\x01\x08\x00\x96\x01", 11));

  // The post-order of a right chain lists the names from the last back.
  std::vector<std::string> xref = Lines(dir.Read("big.xrf"));
  ASSERT_EQ(xref.size(), names.size());
  for (size_t i : {size_t{0}, size_t{1}, names.size() / 2, names.size() - 1}) {
    SCOPED_TRACE(i);
    const std::string& n = names[names.size() - 1 - i];
    std::string value = std::to_string((names.size() - 1 - i) % 200);
    EXPECT_EQ(xref[i].substr(0, 3 + n.size()), "   " + n);
    EXPECT_EQ(xref[i].substr(21, 5), std::string(5 - value.size(), ' ') + value);
  }
}

// Fifty thousand diagnostics, on the console and in the error file: each
// is written at once, and the message file is read only once.
TEST(ResourceLimits, FiftyThousandDiagnosticsTakeWellUnderASecond) {
  std::string source = "\tORG\t$100\n";
  for (int i = 0; i < 50000; ++i) source += "\tBOGUS\n";
  TempDir dir;
  dir.Write("prog.asm", source);
  auto start = std::chrono::steady_clock::now();
  RunResult r = RunAssemblerProcess(dir.path(), {"/E", ".B", "prog"}, 60);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 50000);
  const std::string last = "* Error 103 at prog.asm(50001), Unknown instruction or directive\n";
  EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), last.size())), last);
  EXPECT_EQ(Lines(dir.Read("prog.err")).size(), 50000u);
  // About 0.1 s here (it was 2.4 s when each report opened the message
  // file); an unoptimised build with the sanitizers takes about ten times.
  EXPECT_LT(seconds, 1.0 * MC6800_SLOW_BUILD);
}

// One comment line of 10 MB, and a data line of 10 MB that emits five
// million bytes: the small source window reads both through.
TEST(ResourceLimits, LinesOfTenMegabytes) {
  std::string comment = "* " + std::string(10 << 20, 'x') + "\n";
  std::string data = "\tDB\t1";
  data.reserve((10 << 20) + 16);
  for (int i = 1; i < 5 << 20; ++i) data += ",2";
  data += "\n";
  TempDir dir;
  dir.Write("long.asm", comment + "\tNOP\n" + data + "\tRTS\n");
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "long"}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  std::string code = dir.Read("long.bin");
  ASSERT_EQ(code.size(), 1u + (5u << 20) + 1u);
  EXPECT_EQ(code[0], '\x01');
  EXPECT_EQ(code[1], '\x01');
  EXPECT_EQ(code[2], '\x02');
  EXPECT_EQ(code[code.size() - 2], '\x02');
  EXPECT_EQ(code.back(), '\x39');
}

struct ExpressionCase {
  const char* name;
  std::string operand;
  const char* code;  // nullptr: the run reports `diagnostic`
  const char* diagnostic;
};

std::string Chain(const std::string& first, const std::string& rest, int times) {
  std::string text = first;
  text.reserve(first.size() + rest.size() * times);
  for (int i = 0; i < times; ++i) text += rest;
  return text;
}

class HugeExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(HugeExpressionTest, GivesItsValueOrAClearError) {
  const ExpressionCase& c = GetParam();
  TempDir dir;
  dir.Write("expr.asm", "\tDW\t" + c.operand + "\n\tRTS\n");
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "expr"}, 120);
  ASSERT_FALSE(r.timedOut);
  if (c.code) {
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(dir.Read("expr.bin"), std::string(c.code, 3));
  } else {
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.err, c.diagnostic)) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ResourceLimits, HugeExpressionTest,
    ::testing::Values(
        // A million operators fold as they are read: 1+1+...+1 wraps at 32
        // bits, not at 16, and 1,000,001 & $FFFF is $4241.
        ExpressionCase{"MillionOperators", Chain("(1", "+1", 1000000) + ")&$FFFF", "\x42\x41\x39",
                       nullptr},
        ExpressionCase{"MillionAlternatingSigns", Chain("7", "-1+1", 500000), "\x00\x07\x39",
                       nullptr},
        ExpressionCase{"ParenthesesAMillionDeep",
                       std::string(1000000, '(') + "1" + std::string(1000000, ')'), nullptr,
                       "Error 216 at expr.asm(1)"}),
    [](const auto& test) { return std::string(test.param.name); });

// An expression that waits for many names keeps a tree of them: up to its
// size limit the value arrives when the names do; past it a clear error.
TEST(ResourceLimits, ExpressionsWaitingForThousandsOfNames) {
  struct Case {
    int names;
    bool fits;
  };
  for (Case c : {Case{1500, true}, Case{5000, false}}) {
    SCOPED_TRACE(c.names);
    std::string sum = "F0";
    std::string defs = "F0\tEQU\t1\n";
    for (int i = 1; i < c.names; ++i) {
      sum += "+F" + std::to_string(i);
      defs += "F" + std::to_string(i) + "\tEQU\t1\n";
    }
    TempDir dir;
    dir.Write("fwd.asm", "\tDW\t" + sum + "\n" + defs + "\tRTS\n");
    RunResult r = RunAssemblerProcess(dir.path(), {".B", "fwd"}, 120);
    ASSERT_FALSE(r.timedOut);
    if (c.fits) {
      EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
      std::string expected = {static_cast<char>(c.names >> 8), static_cast<char>(c.names & 0xFF),
                              '\x39'};
      EXPECT_EQ(dir.Read("fwd.bin"), expected);
    } else {
      EXPECT_NE(r.exitCode, 0);
      EXPECT_TRUE(Contains(r.err, "Error 216 at fwd.asm(1)")) << r.err;
    }
  }
}

// A chain of distinct include files deeper than the process may open files:
// the open that fails is reported at its INCLUDE line, and nothing is left.
TEST(ResourceLimits, IncludesNestedUntilTheFileHandlesRunOut) {
  TempDir dir;
  constexpr int kDepth = 200;
  for (int i = 0; i < kDepth; ++i)
    dir.Write("n" + std::to_string(i) + ".inc",
              "\tNOP\n\tINCLUDE\tn" + std::to_string(i + 1) + ".inc\n");
  dir.Write("n" + std::to_string(kDepth) + ".inc", "\tRTS\n");
  dir.Write("deep.asm", "\tINCLUDE\tn0.inc\n\tEND\n");

  // With handles enough, all of it assembles.
  RunResult whole = RunAssemblerProcess(dir.path(), {".B", "deep"}, 60);
  EXPECT_EQ(whole.exitCode, 0) << whole.out << whole.err;
  EXPECT_EQ(dir.Read("deep.bin"), std::string(kDepth, '\x01') + "\x39");
  std::remove(dir.File("deep.bin").c_str());

  // With 64 handles the chain breaks where the next open fails.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  struct rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  RunResult cut = RunAssemblerProcess(dir.path(), {".B", "deep"}, 60);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_NE(cut.exitCode, 0);
  // The diagnostic keeps its text although no handle was left for it.
  EXPECT_TRUE(Contains(cut.err, "*** Fatal error")) << cut.err;
  // At the INCLUDE line (the second of each file), naming the file.
  EXPECT_TRUE(
      std::regex_search(cut.err, std::regex("n[0-9]+\\.inc\\(2\\), <n[0-9]+\\.inc> Cannot open")))
      << cut.err;
  EXPECT_FALSE(dir.Exists("deep.bin"));
}

}  // namespace
}  // namespace mc6800::test
