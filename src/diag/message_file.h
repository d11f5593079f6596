// Lookup of diagnostic texts in the binary message file Kor_6800.err.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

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
