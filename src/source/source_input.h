#pragma once

namespace mc6800 {

// Sets up the source input as a run starts: no file open, the scanner over
// the source window, the token reader, the file numbers, and the progress
// line reading the file being read.
void ResetSourceModule();

}  // namespace mc6800
