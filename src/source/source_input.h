#pragma once

namespace mc6800 {

// Sets up the source input, the scanner, the token reader, the keyword
// tables and the diagnostics state at start-up.
void InitSourceInput();

}  // namespace mc6800
