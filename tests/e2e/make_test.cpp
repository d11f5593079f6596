// --deps with make: a Makefile that includes the rule the assembler writes
// rebuilds when an include file changes, and still works once an include
// file is deleted and its INCLUDE removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

const char kMakefile[] =
    "prog.bin: prog.asm\n"
    "\t$(AS6800) --quiet --deps .B prog\n"
    "-include prog.d\n";

// Moves a file's modification time `seconds` into the future, so that make
// sees it newer than what was built from it without the test waiting.
void Touch(const TempDir& dir, const std::string& name, int seconds) {
  utimbuf times{};
  times.actime = times.modtime = time(nullptr) + seconds;
  ASSERT_EQ(utime(dir.File(name).c_str(), &times), 0);
}

TEST(MakeDependencies, RebuildsAfterAnIncludeChangesAndSurvivesItsDeletion) {
  const std::string make = FindOnPath("make");
  if (make.empty()) GTEST_SKIP() << "make is not installed";
  TempDir dir;
  dir.Write("Makefile", kMakefile);
  dir.Write("prog.asm", "\tORG\t$100\n\tNOP\n\tINCLUDE\tinc/sub.inc\n");
  dir.Write("inc/sub.inc", "\tRTS\n");
  const std::vector<std::string> args = {"AS6800=" MC6800_EXE};

  RunResult first = RunProgramProcess(make, dir.path(), args);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_EQ(dir.Read("prog.bin"), "\x01\x39");
  EXPECT_EQ(dir.Read("prog.d"), "prog.bin: prog.asm inc/sub.inc\n\ninc/sub.inc:\n");

  // Nothing changed: nothing to do.
  RunResult again = RunProgramProcess(make, dir.path(), {"-q", args[0]});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;

  // The include file changes: the program is assembled again.
  dir.Write("inc/sub.inc", "\tSWI\n");
  Touch(dir, "inc/sub.inc", 5);
  RunResult changed = RunProgramProcess(make, dir.path(), args);
  ASSERT_EQ(changed.exitCode, 0) << changed.out << changed.err;
  EXPECT_EQ(dir.Read("prog.bin"), "\x01\x3F");

  // The include file goes, and with it the INCLUDE: make still works.
  std::remove(dir.File("inc/sub.inc").c_str());
  dir.Write("prog.asm", "\tORG\t$100\n\tNOP\n\tNOP\n");
  Touch(dir, "prog.asm", 10);
  RunResult gone = RunProgramProcess(make, dir.path(), args);
  ASSERT_EQ(gone.exitCode, 0) << gone.out << gone.err;
  EXPECT_EQ(dir.Read("prog.bin"), std::string("\x01\x01"));
  EXPECT_EQ(dir.Read("prog.d"), "prog.bin: prog.asm\n");
}

}  // namespace
}  // namespace mc6800::test
