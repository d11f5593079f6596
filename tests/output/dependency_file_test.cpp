// The make rule of --deps: words escaped as make reads them, the rule with
// its empty rules for the include files, and the default file name.
#include "output/dependency_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mc6800 {
namespace {

TEST(DependencyFile, FileNamesAreEscapedForMake) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {
      {"prog.asm", "prog.asm"},
      {"my prog.asm", "my\\ prog.asm"},
      {"a\tb", "a\\\tb"},
      {"x#1.inc", "x\\#1.inc"},
      {"$HOME.inc", "$$HOME.inc"},
      {"dir\\ x", "dir\\\\\\ x"},  // a backslash before a blank is doubled
      {"dir\\x", "dir\\x"},        // elsewhere it stays
  };
  for (const auto& c : cases) EXPECT_EQ(MakeWord(c.name), c.word) << c.name;
}

TEST(DependencyFile, RuleWithAnEmptyRulePerIncludeFile) {
  EXPECT_EQ(DependencyRule({"prog.bin", "prog.s19"}, {"prog.asm", "a.inc", "sub/b.inc"}),
            "prog.bin prog.s19: prog.asm a.inc sub/b.inc\n\na.inc:\n\nsub/b.inc:\n");
  EXPECT_EQ(DependencyRule({"prog.bin"}, {"prog.asm"}), "prog.bin: prog.asm\n");
}

TEST(DependencyFile, DefaultNameReplacesTheExtension) {
  const struct {
    const char* code;
    const char* deps;
  } cases[] = {
      {"prog.bin", "prog.d"}, {"out/prog.v1.bin", "out/prog.v1.d"}, {"out.d/prog", "out.d/prog.d"},
      {"prog", "prog.d"},     {"dir/.bin", "dir/.bin.d"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultDependencyName(c.code), c.deps) << c.code;
}

}  // namespace
}  // namespace mc6800
