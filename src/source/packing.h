// Identifiers packed in base 40, three characters to a 16-bit word, at most
// five words; the symbol and keyword tables work on these words.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

constexpr int kMaxNameLength = 15;
constexpr int kMaxPackedWords = 5;

// w[0..4] are the words w1..w5; a name of k words fills w[5-k]..w[4].
struct PackedName {
  uint16_t w[kMaxPackedWords] = {};
};

// Packs 1 to 15 characters of 0-9, A-Z and '_'; returns the word count.
int PackName(const char* text, int length, PackedName& packed);
// The same for a word whose small letters stand for their capitals, packed
// straight from where it was read.
int PackFoldedName(const uint8_t* text, int length, PackedName& packed);
// Appends the text of a packed name of the given word count.
void UnpackName(int words, const PackedName& packed, std::string& text);
int UnpackName(int words, const PackedName& packed, char* out);  // returns length

}  // namespace mc6800
