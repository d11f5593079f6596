// The code file (its form, its temporary and final names, patches that
// reach the written part, the checksum) and the statistics written at the
// end of the assembly pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/assemble.h"
#include "support/text_checks.h"

namespace mc6800::test {
namespace {

using Diags = std::vector<std::string>;
using Files = std::vector<std::string>;

TEST(CodeFileForm, NamesTheFileByTheChosenForm) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
  };
  const Case cases[] = {
      {{".B"}, "prog.bin"},       {{".C"}, "prog.cmd"},   {{".C", ".B"}, "prog.cmd"},
      {{".B", ".C"}, "prog.cmd"}, {{".BIN"}, "prog.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AssemblyResult r = Assemble(" NOP\n", c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLeft, (Files{"prog.asm", c.file}));
    EXPECT_EQ(Hex(r.code), "01");
    EXPECT_TRUE(Contains(r.out, std::string("\nCode generated in file: ") + c.file + "\n"))
        << r.out;
  }
}

TEST(CodeFileForm, PgmAndObjAreRefusedBeforeTheSourceIsRead) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{".P"}, {".O"}, {".P", ".B"}, {".O", ".C"}}) {
    SCOPED_TRACE(args[0]);
    AssemblyResult r = Assemble(" NOP\n FOO\n", args);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_TRUE(Contains(r.err, "Error 224<.")) << r.err;
    // The source is not read: its error at line 2 is not reported.
    EXPECT_EQ(r.diagnostics, std::vector<std::string>{"224@0"}) << r.err;
    EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
  }
}

TEST(CodeFileForm, WithoutAFormAndAnOriginTheCodeHasNoPlace) {
  // No code: an empty .bin. Code: fatal 213 at its first line, once the
  // rest of the pass has been read.
  AssemblyResult r = Assemble("ACIA EQU $8008\n SECTION $80\nV DS 2\n ENDS\n", {});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.filesLeft, (Files{"prog.asm", "prog.bin"}));
  EXPECT_EQ(r.code, "");
  r = Assemble("* code\n NOP\n RTS\n FOO\n", {});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.diagnostics, (std::vector<std::string>{"103@4", "213@2"})) << r.err;
  EXPECT_EQ(r.filesLeft, Files{"prog.asm"});
}

// Neither the code file nor its temporary survives a run with errors, and a
// final file from an earlier run is left as it was; a clean run replaces it.
TEST(CodeFileNames, OnlyACleanRunGivesTheFinalFile) {
  struct Case {
    const char* source;
    std::vector<SourceFile> extra;
    int exitCode;
    Files files;
    const char* code;
  };
  const Case cases[] = {
      {" DB 1\n FOO\n", {}, 7, {"prog.asm"}, ""},
      {" DS 10001\n FOO\n", {}, 7, {"prog.asm"}, ""},     // after a first flush
      {" DS 10001\n DS FWD\n", {}, 7, {"prog.asm"}, ""},  // a stop after a flush
      {" DB 1\n FOO\n", {{"prog.bin", "OLD"}}, 7, {"prog.asm", "prog.bin"}, "OLD"},
      {" DB 1\n", {{"prog.bin", "OLD"}}, 0, {"prog.asm", "prog.bin"}, "\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, {".B"}, c.extra);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.filesLeft, c.files);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(Contains(r.out, "Code generated in file: prog.bin"), c.exitCode == 0) << r.out;
  }
}

// Only an earlier regular file is replaced: a directory of the final name
// stays as it was, and the run reports that the code file could not be
// renamed.
TEST(CodeFileNames, ADirectoryOfTheFinalNameIsLeftAlone) {
  AssemblyResult r = Assemble(" NOP\n", {".B"}, {{"prog.bin/keep", "KEEP"}});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(DiagnosticNumbers(r.diagnostics), Diags{"250"});
  EXPECT_EQ(r.filesLeft, (Files{"prog.asm", "prog.bin/keep"}));
}

TEST(CodeFileNames, TheCodeDirectoryHoldsBothFiles) {
  AssemblyResult r = Assemble(" NOP\n", {".B", "/Cout"}, {{"out/.keep", ""}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.filesLeft, (Files{"out/.keep", "out/prog.bin", "prog.asm"}));
  EXPECT_TRUE(Contains(r.out, "\nCode generated in file: out/prog.bin\n")) << r.out;

  // The temporary file is created there too: without the directory it
  // cannot be created, and the report names it.
  AssemblyResult missing = Assemble(" NOP\n", {".B", "/Cnodir"});
  EXPECT_EQ(missing.exitCode, 7);
  EXPECT_EQ(DiagnosticNumbers(missing.diagnostics), Diags{"252"});
  EXPECT_TRUE(std::regex_search(missing.err, std::regex(R"(<nodir/6800code[^>]*\.\$\$\$> )")))
      << missing.err;
  EXPECT_TRUE(Contains(missing.err, "*** Fatal error")) << missing.err;
  EXPECT_EQ(missing.filesLeft, Files{"prog.asm"});
}

TEST(CodeFilePatches, ReachBytesAlreadyWritten) {
  // The word lies in the written part of the file.
  AssemblyResult file = Assemble(" NOP\n DW FWD\n DS 10001\nFWD EQU $1234\n");
  EXPECT_EQ(file.exitCode, 0);
  ASSERT_EQ(file.code.size(), 10004u);
  EXPECT_EQ(Hex(file.code.substr(0, 4)), "01 12 34 00");
  EXPECT_EQ(file.code.find_first_not_of('\0', 3), std::string::npos);

  // The flush at the 10001st byte writes 9870 bytes and keeps 130, so the
  // word at 9869 has its first byte in the file and its second buffered.
  AssemblyResult split = Assemble(" DS 9869\n DW FWD\n DS 130\nFWD EQU $1234\n");
  EXPECT_EQ(split.exitCode, 0);
  ASSERT_EQ(split.code.size(), 10001u);
  EXPECT_EQ(Hex(split.code.substr(9868, 4)), "00 12 34 00");
  std::string rest = split.code;
  rest[9869] = rest[9870] = '\0';
  EXPECT_EQ(rest.find_first_not_of('\0'), std::string::npos);
}

// Patches that reach the written part all arrive, however many wait at
// once and in whatever order they come: adjacent words, words far apart,
// more than the waiting list holds between two flushes, and a checksum
// computed over the patched file.
TEST(CodeFilePatches, ManyFarPatchesArriveInAnyOrder) {
  constexpr int kWords = 3000;
  std::string source;
  std::string expected;
  for (int i = 0; i < kWords; ++i) {
    source += " DW F" + std::to_string(i) + "\n";
    const unsigned v = static_cast<unsigned>(i * 7 + 1) & 0xFFFF;
    expected += static_cast<char>(v >> 8);
    expected += static_cast<char>(v & 0xFF);
    if (i % 100 == 99) {
      source += " DS 700\n";
      expected += std::string(700, '\0');
    }
  }
  source += " DS 10001\n";
  expected += std::string(10001, '\0');
  for (int k = 0; k < kWords; ++k) {
    const int i = k * 1237 % kWords;  // every word once, scattered
    source += "F" + std::to_string(i) + " EQU " + std::to_string(i * 7 + 1) + "\n";
  }
  source += " CHECKSUM\n";
  unsigned sum = 0;
  for (unsigned char b : expected) sum += b;
  expected += static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF);

  AssemblyResult r = Assemble(source);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.code.size(), expected.size());
  EXPECT_TRUE(r.code == expected)
      << "first difference at "
      << std::mismatch(r.code.begin(), r.code.end(), expected.begin()).first - r.code.begin();
}

TEST(CodeFileChecksum, CoversTheWholeFile) {
  struct Case {
    const char* source;
    size_t size;
    size_t position;
  };
  // 12000 bytes of 1 add up to $E0 in the low byte: the checksum is $20.
  const Case cases[] = {
      {" DS 12000,1\n CHECKSUM\n", 12001, 12000},
      {" CHECKSUM\n DS 12000,1\n", 12001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.code.size(), c.size);
    EXPECT_EQ(static_cast<unsigned char>(r.code[c.position]), 0x20);
    unsigned sum = 0;
    for (unsigned char b : r.code) sum += b;
    EXPECT_EQ(sum % 256, 0u);
  }
}

TEST(CodeFileContent, IsTheEmittedBytesBackToBack) {
  struct Case {
    const char* source;
    const char* hex;
  };
  const Case cases[] = {
      {" ORG $2000\n DB 1\n ORG $1000\n DB 2\n", "01 02"},
      {" DB 1\n SECTION $80\n DB 2\n DW 3\n DS 4\n ENDS\n DB 4\n", "01 04"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.codeFileExists);
    EXPECT_EQ(Hex(r.code), c.hex);
  }
}

// The statistics line starts in column 1; the per-file summary lines before
// it start with the right-aligned file name.
const char* const kTime = R"(\d+\.\d sec( \( *\d+\.\d lps\))?)";

TEST(EndOfPassStatistics, CleanRunsShowLinesBytesAndTime) {
  struct Case {
    const char* source;
    std::string pattern;  // the lines from the statistics on
    int exitCode;
  };
  const Case cases[] = {
      {" NOP\n NOP\n", std::string("\n2 lines, 2 bytes, ") + kTime + "\\.\n", 0},
      {" NOP\n", std::string("\n1 line, 1 byte, ") + kTime + "\\.\n", 0},
      {" DS 300\n", std::string("\n1 line, 300 bytes, ") + kTime + "\\.\n", 0},
      {" NOP\n\n", std::string("\n2 lines, 1 byte, ") + kTime + "\\.\n", 0},
      {" DB 300\n", std::string("\n1 line, 1 byte, ") + kTime + "\\.\n1 warning\\.\n", 1},
      {" DB 300\n DB 300\n", std::string("\n2 lines, 2 bytes, ") + kTime + "\\.\n2 warnings\\.\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, c.exitCode);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(c.pattern))) << r.out;
    // The closing summary follows the statistics.
    EXPECT_EQ(r.out.substr(m.position(0) + m.length(0)), "Code generated in file: prog.bin\n");
  }
}

TEST(EndOfPassStatistics, RunsWithErrorsShowTheCounts) {
  struct Case {
    const char* source;
    const char* tail;  // standard output from the statistics on
  };
  const Case cases[] = {
      {" NOP\n NOP\n FOO\n", "\n3 lines\n*** 1 error.\n"},
      {" FOO\n BAR\n", "\n2 lines\n*** 2 errors.\n"},
      {" FOO\n BAR\n DB 300\n", "\n3 lines\n*** 2 errors,\n    1 warning.\n"},
      {" FOO\n DB 300\n DB 300\n", "\n3 lines\n*** 1 error,\n    2 warnings.\n"},
      {" FOO\n", "\n1 line\n*** 1 error.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source);
    EXPECT_EQ(r.exitCode, 7);
    const std::string tail = c.tail;
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
  }
}

TEST(EndOfPassStatistics, NotWrittenWithoutLinesOrAfterAStop) {
  const std::regex statistics(R"((^|\n)\d+ lines?[,\n])");
  AssemblyResult empty = Assemble("");
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_FALSE(std::regex_search(empty.out, statistics)) << empty.out;
  EXPECT_TRUE(Contains(empty.out, "\nCode generated in file: prog.bin\n")) << empty.out;

  AssemblyResult stop = Assemble(" NOP\n INCLUDE none.inc\n");
  EXPECT_EQ(stop.exitCode, 7);
  EXPECT_FALSE(std::regex_search(stop.out, statistics)) << stop.out;
}

}  // namespace
}  // namespace mc6800::test
