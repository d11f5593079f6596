// The three columns that show the include depth of a listed line.
#include <gtest/gtest.h>

#include <string>

#include "listing/listing_line.h"

namespace mc6800 {
namespace {

TEST(ListingDepthMarks, ShowTheDepthInThreeColumns) {
  struct Case {
    unsigned depth;
    const char* marks;
  } cases[] = {
      {0, "   "},  {1, ">  "},  {2, ">> "},   {3, ">>>"},  // one mark per level
      {4, ">4>"},  {9, ">9>"},                             // a digit in the middle
      {10, "10>"}, {12, "12>"}, {123, "123"},              // from the first column
  };
  for (const Case& c : cases) {
    char marks[3];
    DepthMarks(c.depth, marks);
    EXPECT_EQ(std::string(marks, 3), c.marks) << "depth " << c.depth;
  }
}

}  // namespace
}  // namespace mc6800
