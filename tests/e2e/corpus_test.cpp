// The real MC6800 programs of the shared corpus must assemble to their code
// files byte for byte, with no diagnostic. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(MC6800_SHARED_DIR) + "/corpus";

std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kCorpus, ec))
    if (e.is_directory() && fs::exists(e.path() / (e.path().filename().string() + ".asm")))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none");
  return names;
}

class CorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, AssemblesToItsCodeFile) {
  const std::string& name = GetParam();
  fs::path folder = fs::path(kCorpus) / name;
  if (!fs::exists(folder / (name + ".asm"))) GTEST_SKIP() << "the corpus is not here";
  TempDir dir;
  dir.Write(name + ".asm", ReadFile(folder / (name + ".asm")));
  RunResult r = RunAssemblerProcess(dir.path(), {".B", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = ReadFile(folder / (name + ".bin"));
  std::string got = dir.Read(name + ".bin");
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(got[i])),
              static_cast<int>(static_cast<unsigned char>(expected[i])))
        << "first difference at code-file offset " << i << " (see " << name << ".map)";
}

INSTANTIATE_TEST_SUITE_P(Programs, CorpusTest, ::testing::ValuesIn(Programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mc6800::test
