// Base-40 packing of identifiers: three characters to a word, counted in
// groups of three from the end of the name, a short first group padded with
// the fill digit 39 in its low digits.
#include "source/packing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mc6800 {
namespace {

constexpr unsigned Word(unsigned d0, unsigned d1, unsigned d2) {
  return d0 + 40 * d1 + 1600 * d2;
}

// Digit values: "0".."9" 0..9, "A".."Z" 10..35, "_" 36, fill 39.
constexpr unsigned kFill = 39;
constexpr unsigned A = 10, B = 11, L = 21, O = 24, P = 25, Z = 35, U = 36;

struct PackCase {
  const char* name;
  std::vector<unsigned> words;  // w(6-k) .. w5 for a name of k words
};

TEST(PackingPackName, GivesTheWordsDigitByDigit) {
  const PackCase cases[] = {
      {"A", {Word(kFill, kFill, A)}},
      {"AB", {Word(kFill, A, B)}},
      {"LOOP", {Word(kFill, kFill, L), Word(O, O, P)}},
      {"_09", {Word(U, 0, 9)}},
      {"___", {Word(U, U, U)}},
      {"ZZZZ", {Word(kFill, kFill, Z), Word(Z, Z, Z)}},
      {"ABCDEFGHIJKLMNO",
       {Word(10, 11, 12), Word(13, 14, 15), Word(16, 17, 18), Word(19, 20, 21), Word(22, 23, 24)}},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PackedName p;
    const int words = PackName(c.name, static_cast<int>(std::strlen(c.name)), p);
    ASSERT_EQ(words, static_cast<int>(c.words.size()));
    for (int i = 0; i < words; ++i)
      EXPECT_EQ(p.w[kMaxPackedWords - words + i], c.words[i]) << "word " << i;
  }
}

TEST(PackingPackName, LoopAndAHaveTheirExactWords) {
  PackedName loop;
  ASSERT_EQ(PackName("LOOP", 4, loop), 2);
  EXPECT_EQ(loop.w[3], 39u + 40u * 39u + 1600u * 21u);  // w4: "L" and two fills
  EXPECT_EQ(loop.w[4], 24u + 40u * 24u + 1600u * 25u);  // w5: "OOP"

  PackedName a;
  ASSERT_EQ(PackName("A", 1, a), 1);
  EXPECT_EQ(a.w[4], 39u + 40u * 39u + 1600u * 10u);
  std::string text;
  UnpackName(1, a, text);
  EXPECT_EQ(text, "A");
}

TEST(PackingUnpackName, RoundTripsEveryLength) {
  const char* names[] = {"A",
                         "Z9",
                         "ABC",
                         "LOOP",
                         "START",
                         "_TMP_1",
                         "ABCDEFG",
                         "X_Y_Z_W_",
                         "ABCDEFGHI",
                         "ABCDEFGHIJ",
                         "ABCDEFGHIJK",
                         "ABCDEFGHIJKL",
                         "_0123456789Z",
                         "ZZZZZZZZZZZZZZ",
                         "LONGEST_NAME_15",
                         "9"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const int n = static_cast<int>(std::strlen(name));
    PackedName p;
    const int words = PackName(name, n, p);
    EXPECT_EQ(words, (n + 2) / 3);
    for (int i = kMaxPackedWords - words; i < kMaxPackedWords; ++i)
      EXPECT_LT(p.w[i], 40 * 40 * 40) << "word " << i;

    std::string text;
    UnpackName(words, p, text);
    EXPECT_EQ(text, name);

    char out[16] = {};
    EXPECT_EQ(UnpackName(words, p, out), n);
    EXPECT_EQ(std::string(out, n), name);
  }
}

TEST(PackingPackName, FifteenCharactersFillAllFiveWords) {
  PackedName p;
  ASSERT_EQ(PackName("LONGEST_NAME_15", 15, p), 5);
  for (int i = 0; i < kMaxPackedWords; ++i) {
    // A full group has no fill digit anywhere.
    unsigned w = p.w[i];
    for (int d = 0; d < 3; ++d, w /= 40) EXPECT_NE(w % 40, kFill) << "word " << i;
  }
}

TEST(PackingPackName, NamesDifferingOnlyInLengthPackApart) {
  // "A" and "AA" share the last character but differ in their fill digits.
  PackedName a, aa, aaa;
  ASSERT_EQ(PackName("A", 1, a), 1);
  ASSERT_EQ(PackName("AA", 2, aa), 1);
  ASSERT_EQ(PackName("AAA", 3, aaa), 1);
  EXPECT_NE(a.w[4], aa.w[4]);
  EXPECT_NE(aa.w[4], aaa.w[4]);
  EXPECT_EQ(aaa.w[4], Word(A, A, A));
}

}  // namespace
}  // namespace mc6800
