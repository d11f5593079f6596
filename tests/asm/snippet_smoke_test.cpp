/*
 * Checks that an out-of-range DB operand is reported yet still emitted: 300 is $12C, kept as $2C.
 */
#include <gtest/gtest.h>

#include "support/assemble.h"

namespace mc6800::test {
namespace {

TEST(AssembleSnippet, GivesBytesAndDiagnostics) {
  AssemblyResult r = Assemble(" LDAA #$41\n DB 300\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Hex(r.code), "86 41 2C");
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{"1@2"});
}

}  // namespace
}  // namespace mc6800::test
