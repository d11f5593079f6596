#pragma once

namespace mc6800 {

// Writes the listing lines of the source line just finished: depth marks,
// address, the line's code bytes (or the value it defines), line number and
// text; long byte runs continue on further lines with TRUNC OFF.
void WriteListingLine();

// The three columns that show the include depth.
void DepthMarks(unsigned depth, char marks[3]);

}  // namespace mc6800
