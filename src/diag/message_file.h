// Lookup of diagnostic texts in the binary message file Kor_6800.err.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace mc6800 {

// The texts of one message file, read in one go: for each number of the
// index, the text of its first entry, or none when that text could not be
// read. An unreadable or foreign file gives an empty table.
struct MessageTexts {
  std::map<int16_t, std::optional<std::string>> byNumber;

  // The text of a number, as a lookup in the file would find it.
  bool Find(int16_t number, std::string& text) const;
};

// Reads the message file at `path` into `texts` (emptied first); false
// when it cannot be read or is no message file (then `texts` is empty).
// Never throws, never prints.
bool LoadMessageTexts(const std::string& path, MessageTexts& texts);

// The same from a message file's bytes in memory.
bool ParseMessageImage(const unsigned char* data, size_t size, MessageTexts& texts);

// The texts built into the program, the same catalogue as the message file.
const MessageTexts& BuiltInMessageTexts();

// Opens the message file at `path`, checks its header and searches the
// index for `number`; the first matching entry wins. Returns true and
// stores the text in `text` only when every read succeeded. On any
// failure (missing or short file, foreign signature or format word, no
// entry) returns false with `text` empty. Never throws, never prints; the
// file is opened and closed on every call.
bool LookupMessageText(const std::string& path, int16_t number, std::string& text);

// Holds one file handle back for the lookups, so that a run that has used
// up all the others can still show its diagnostics' texts.
void ReserveMessageFileHandle();

}  // namespace mc6800
