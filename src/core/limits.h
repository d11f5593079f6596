// Exit codes of a run and the limits shared by several subsystems.
#pragma once

#include <cstddef>

namespace mc6800 {

// Exit codes.
constexpr int kExitClean = 0;
constexpr int kExitWarnings = 1;
constexpr int kExitFailed = 7;  // errors, an orderly stop, a usage or option error
constexpr int kExitOutOfMemory = 12;
constexpr int kExitBreak = 255;  // a user break

// Texts (names, options, strings) hold at most this many characters.
constexpr size_t kMaxText = 255;

// Source frames nest up to this many in all; the depth shown in the listing
// must stay below 255, which marks the opening of a file.
constexpr int kMaxIncludeDepth = 255;

}  // namespace mc6800
