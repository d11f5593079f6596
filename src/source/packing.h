// Identifiers packed in base 40, three characters to a 16-bit word, at most
// five words; the symbol and keyword tables work on these words. A name
// longer than five words hold (a syntax with longer names) is numbered in a
// table of long names, and its five words hold a mark and that number.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

constexpr int kMaxNameLength = 15;
constexpr int kMaxPackedWords = 5;
// The longest name any syntax keeps.
constexpr int kMaxLongNameLength = 64;
// The first word of a long name's packing; no three characters pack to it.
constexpr uint16_t kLongNameMark = 0xFFFF;

// w[0..4] are the words w1..w5; a name of k words fills w[5-k]..w[4].
struct PackedName {
  uint16_t w[kMaxPackedWords] = {};
};

// Packs 1 to 15 characters of 0-9, A-Z, '_' and '.'; returns the word
// count. A longer name (up to kMaxLongNameLength) gets the five words of
// its number in the table of long names.
int PackName(const char* text, int length, PackedName& packed);
// The same for a word of at most 15 characters whose small letters stand
// for their capitals, packed straight from where it was read.
int PackFoldedName(const uint8_t* text, int length, PackedName& packed);
// Appends the text of a packed name of the given word count.
void UnpackName(int words, const PackedName& packed, std::string& text);
int UnpackName(int words, const PackedName& packed, char* out);  // returns length

inline bool IsLongName(int words, const PackedName& packed) {
  return words == kMaxPackedWords && packed.w[0] == kLongNameMark;
}

// Forgets the long names, as a run starts.
void ResetLongNames();

}  // namespace mc6800
