#pragma once

namespace mc6800 {

// Runs once at every end of the run: closes files, deletes outputs that must
// not survive, prints the closing summary and chooses the exit code.
int ExitHandler(int code);

}  // namespace mc6800
