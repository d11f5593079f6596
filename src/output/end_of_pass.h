#pragma once

#include <cstdint>

namespace mc6800 {

// The end of the assembly pass: last checks, the reports of names left
// undefined, the finished code file (with the CHECKSUM byte at its
// position, when there is one) and the statistics.
void EndOfPass(int64_t checksumPosition);

}  // namespace mc6800
