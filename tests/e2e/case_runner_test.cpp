// Runs every case file of tests/e2e/cases: once as a separate process, then
// twice in this process, so that run state left over from one run shows up
// in the next. With MC6800_REWRITE_CASES=1 in the environment the case file
// is first rewritten from the separate-process run (see case_file.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "driver/main_sequence.h"
#include "e2e/case_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  // The iterator gives entries in no set order, so the names are sorted below to keep the order of
  // the tests stable.
  for (const auto& entry : fs::directory_iterator(MC6800_E2E_CASES))
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string CasePath(const std::string& name) {
  return std::string(MC6800_E2E_CASES) + "/" + name + ".case";
}

bool RewriteRequested() {
  const char* value = std::getenv("MC6800_REWRITE_CASES");
  // Unset, empty and "0" mean no; any other value, even "no", asks for the rewrite.
  return value && *value && std::string(value) != "0";
}

void Prepare(const CaseFile& c, const TempDir& dir) {
  // Directories come first, so that a file section can name a path inside one of them.
  for (const std::string& d : c.dirs) fs::create_directories(dir.File(d));
  for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
}

std::string ReadStream(FILE* f) {
  // The program has just written to f, so the position is at the end; the flush and the rewind are
  // needed before the same stream can be read from its start.
  fflush(f);
  std::string text;
  rewind(f);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

RunResult RunInProcess(const CaseFile& c, const TempDir& dir) {
  // The argv pointers refer to the characters held by these strings, so args must not change once
  // argv is filled. For "args: /E prog" the count passed is 3, and argv has a fourth, null entry.
  std::vector<std::string> args = {MC6800_EXE};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  FILE* out = tmpfile();
  FILE* con = tmpfile();
  char cwd[4096];
  EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The file names of a case are relative to its directory. The working directory belongs to the
  // whole process, so it is put back right after the run, before the caller's TempDir goes away.
  EXPECT_EQ(chdir(dir.path().c_str()), 0);
  RunResult r;
  r.exitCode = RunAssembler(static_cast<int>(args.size()), argv.data(), out, con);
  EXPECT_EQ(chdir(cwd), 0);
  r.out = ReadStream(out);
  r.err = ReadStream(con);
  fclose(out);
  fclose(con);
  return r;
}

void Check(const CaseFile& c, const TempDir& dir, const RunResult& r, const char* how) {
  SCOPED_TRACE(how);
  // This leaves Check alone, not the test: the caller goes on with its next run.
  ASSERT_FALSE(r.timedOut) << "the run did not end";
  // A section that the case leaves out is an empty optional and is not checked, unlike one that is
  // present with no lines.
  if (c.exitCode) {
    EXPECT_EQ(r.exitCode, *c.exitCode);
  }
  if (c.out) {
    EXPECT_TRUE(MatchLines(*c.out, r.out)) << "stdout:\n" << r.out << "expected:\n" << *c.out;
  }
  if (c.err) {
    EXPECT_TRUE(MatchLines(*c.err, r.err)) << "stderr:\n" << r.err << "expected:\n" << *c.err;
  }
  for (const auto& [name, bytes] : c.expectFiles) {
    EXPECT_TRUE(dir.Exists(name)) << name << " missing";
    EXPECT_EQ(dir.Read(name), bytes) << name;
  }
  for (const std::string& name : c.absent) EXPECT_FALSE(dir.Exists(name)) << name << " left behind";
  if (c.only) {
    std::vector<std::string> left;
    // Files in subdirectories count, by their path relative to dir; directories themselves do not.
    // The inputs are still there, so a case must list them too.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (!e.is_directory()) left.push_back(fs::relative(e.path(), dir.path()).string());
    std::vector<std::string> want = *c.only;
    std::sort(left.begin(), left.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
  }
}

// What the run in dir gave, with the files the case expects that it left.
CaseOutcome Outcome(const CaseFile& c, const TempDir& dir, const RunResult& r) {
  CaseOutcome outcome;
  outcome.exitCode = r.exitCode;
  outcome.out = r.out;
  outcome.err = r.err;
  // A file that the run did not leave gets no entry, not an empty one, because the rewriter keeps
  // a section only when its file is missing from the map.
  for (const auto& expected : c.expectFiles)
    if (dir.Exists(expected.first)) outcome.files[expected.first] = dir.Read(expected.first);
  return outcome;
}

// Writes the case file anew from the run's outcome; gives the case as it
// now reads.
CaseFile Rewrite(const CaseFile& c, const std::string& text, const CaseOutcome& outcome) {
  const std::string updated = RewriteCaseText(text, outcome);
  // A case that needs no change is not opened for writing at all.
  if (updated == text) return c;
  std::ofstream f(CasePath(c.name), std::ios::binary | std::ios::trunc);
  f.write(updated.data(), static_cast<std::streamsize>(updated.size()));
  EXPECT_TRUE(f.good()) << "cannot rewrite " << CasePath(c.name);
  std::printf("rewrote %s\n", CasePath(c.name).c_str());
  return ParseCaseFile(c.name, updated);
}

class CaseFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CaseFileTest, GivesExpectedResults) {
  const std::string text = ReadFile(CasePath(GetParam()));
  CaseFile c = ParseCaseFile(GetParam(), text);
  {
    // Each run has a directory of its own, so files left by one run can neither help the next nor
    // upset its "only" list.
    TempDir dir;
    Prepare(c, dir);
    RunResult r = RunAssemblerProcess(dir.path(), c.args);
    // The output of a run that timed out may be cut short, so it never reaches the case file.
    // After a rewrite, c holds the new expectations, and the in-process runs below are checked
    // against them as well.
    if (RewriteRequested() && !r.timedOut) c = Rewrite(c, text, Outcome(c, dir, r));
    Check(c, dir, r, "separate process");
  }
  for (const char* how : {"in process, first run", "in process, second run"}) {
    TempDir dir;
    Prepare(c, dir);
    Check(c, dir, RunInProcess(c, dir), how);
  }
}

// The prefix and the name built here make test names such as
// Cases/CaseFileTest.GivesExpectedResults/some_case. GoogleTest takes only letters, digits and
// underscores there, so "a-b" becomes "a_b"; names must stay distinct after that change, so
// a-b.case and a_b.case cannot both exist.
INSTANTIATE_TEST_SUITE_P(Cases, CaseFileTest, ::testing::ValuesIn(CaseNames()),
                         [](const auto& caseName) {
                           std::string n = caseName.param;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace mc6800::test
