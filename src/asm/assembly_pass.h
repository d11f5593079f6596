#pragma once

namespace mc6800 {

// The one reading of the source: every line of the main file and its
// include files, statement by statement.
void AssemblyPass();

}  // namespace mc6800
