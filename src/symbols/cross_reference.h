#pragma once

namespace mc6800 {

// Writes the cross-reference file: every global symbol with its value, one
// line each, "?" in front of the ones no expression used.
void WriteCrossReference();

}  // namespace mc6800
