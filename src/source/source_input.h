#pragma once

#include "source/lexical_rules.h"

namespace mc6800 {

// Sets up the source input as a run starts: no file open, the scanner over
// the source window, the token reader, the file numbers, and the progress
// line reading the file being read.
void ResetSourceModule();

// Reads the source with the lexical rules of another syntax from now on.
void UseLexicalRules(const LexicalRules& rules);

}  // namespace mc6800
