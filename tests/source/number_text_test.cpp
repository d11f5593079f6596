/*
 * Runs ParseNumberText over a table of accepted and rejected literals and checks the verdict for
 * each one.
 */
#include "source/number_text.h"

#include <gtest/gtest.h>

namespace mc6800 {
namespace {

TEST(NumberText, TheSourceLanguagesForms) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  } const cases[] = {
      {"255", true, 255},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"0FFH", true, 255},
      {"0ffh", true, 255},
      {"0xFF", true, 255},
      {"%1010", true, 10},
      {"1_000", true, 1000},
      {"$E000", true, 0xE000},
      {"4294967295", true, 0xFFFFFFFF},
      // Not numbers, or not whole ones.
      {"", false, 0},
      {"$", false, 0},
      {"FFH", false, 0},
      {"%102", false, 0},
      {"12AB", false, 0},
      {"-1", false, 0},
      {"4294967296", false, 0},
      {"$_1", false, 0},
      {"1 ", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t v = 12345;
    EXPECT_EQ(ParseNumberText(c.text, v), c.ok);
    // The value is compared on success alone, so the 0 in the rejected rows is a filler and makes
    // no claim about what v holds after a failure.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

}  // namespace
}  // namespace mc6800
