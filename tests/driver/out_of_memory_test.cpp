// A run that exhausts memory ends as a cut-short run: "Terminated!", no code
// file and no temporary file left, its own exit code. A run in a small
// address space still holds as many symbols as fit.
#include <gtest/gtest.h>

#include <string>

#include "core/limits.h"
#include "driver/main_sequence.h"
#include "e2e/case_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(OutOfMemory, EndsAsCutShortRunLeavingNoFile) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the cap";
  TempDir dir;
  // Every operand waits for a name defined nowhere: each keeps its tree and
  // references until the end of the pass.
  std::string source = " ORG $1000\n";
  for (int i = 0; i < 400000; ++i) source += " DW F" + std::to_string(i % 50000) + "+1\n";
  dir.Write("big.asm", source);
  RunResult r = RunAssemblerProcess(dir.path(), {"/E", "big"}, 60, nullptr, 64LL << 20);
  EXPECT_EQ(r.exitCode, kExitOutOfMemory);
  EXPECT_EQ(r.out, BannerLine() + "\n\nTerminated!\n");
  EXPECT_EQ(r.err, "*** Out of memory\nTerminated!\n");
  EXPECT_TRUE(dir.Exists("big.asm"));
  EXPECT_FALSE(dir.Exists("big.err"));  // no error was counted
  EXPECT_FALSE(dir.Exists("big.bin"));
}

// The symbols' pool reserves address space for millions of entries; where
// the address space is capped it takes what fits.
TEST(OutOfMemory, ACappedAddressSpaceStillHoldsManySymbols) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the cap";
  TempDir dir;
  std::string source = " ORG $1000\n";
  constexpr int kNames = 30000;
  for (int i = 0; i < kNames; ++i) source += "L" + std::to_string(i) + " NOP\n";
  source += " DW L0,L" + std::to_string(kNames - 1) + "\n";
  dir.Write("many.asm", source);
  RunResult r = RunAssemblerProcess(dir.path(), {".B", "many"}, 60, nullptr, 64LL << 20);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string code = dir.Read("many.bin");
  ASSERT_EQ(code.size(), static_cast<size_t>(kNames + 4));
  // DW L0,L29999: the first label's address and the last's, high byte first.
  const int last = 0x1000 + kNames - 1;
  const std::string words = {'\x10', '\x00', static_cast<char>(last >> 8),
                             static_cast<char>(last & 0xFF)};
  EXPECT_EQ(code.substr(kNames), words);
}

}  // namespace
}  // namespace mc6800::test
