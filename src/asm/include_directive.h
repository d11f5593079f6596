#pragma once

namespace mc6800 {

// INCLUDE file name: the name is read from the raw line, the line is
// finished, and the file is opened along the include path.
void IncludeSource();

}  // namespace mc6800
