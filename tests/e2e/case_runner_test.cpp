// Runs every case file of tests/e2e/cases: once as a separate process, then
// twice in this process, so that run state left over from one run shows up
// in the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/main_sequence.h"
#include "e2e/case_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(MC6800_E2E_CASES))
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

CaseFile LoadCase(const std::string& name) {
  std::ifstream f(std::string(MC6800_E2E_CASES) + "/" + name + ".case", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return ParseCaseFile(name, s.str());
}

void Prepare(const CaseFile& c, const TempDir& dir) {
  for (const std::string& d : c.dirs) fs::create_directories(dir.File(d));
  for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
}

std::string ReadStream(FILE* f) {
  fflush(f);
  std::string text;
  rewind(f);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

RunResult RunInProcess(const CaseFile& c, const TempDir& dir) {
  std::vector<std::string> args = {MC6800_EXE};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  FILE* out = tmpfile();
  FILE* con = tmpfile();
  char cwd[4096];
  EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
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
  ASSERT_FALSE(r.timedOut) << "the run did not end";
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
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (!e.is_directory()) left.push_back(fs::relative(e.path(), dir.path()).string());
    std::vector<std::string> want = *c.only;
    std::sort(left.begin(), left.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
  }
}

class CaseFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CaseFileTest, GivesExpectedResults) {
  CaseFile c = LoadCase(GetParam());
  {
    TempDir dir;
    Prepare(c, dir);
    Check(c, dir, RunAssemblerProcess(dir.path(), c.args), "separate process");
  }
  for (const char* how : {"in process, first run", "in process, second run"}) {
    TempDir dir;
    Prepare(c, dir);
    Check(c, dir, RunInProcess(c, dir), how);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFileTest, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace mc6800::test
