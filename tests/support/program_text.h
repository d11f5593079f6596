// The fixed texts the assembler writes to standard output: the banner line
// that opens every run and the usage text. The tests take them from here
// only, so that a change to either shows up in every test that expects it.
#pragma once

#include <string>

namespace mc6800::test {

// The banner line, without its line end.
std::string BannerLine();

// The usage text: 17 lines, each with its line feed, the first
// "usage: 6800 [options] filename [options]".
std::string UsageText();

}  // namespace mc6800::test
