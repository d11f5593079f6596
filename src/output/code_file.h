// The code file: emitted bytes gather in a 10000-byte buffer and go to a
// temporary file, of which the last 130 bytes stay buffered so that short
// patches (forward branches) touch only the buffer. Patches that reach the
// written part wait in a short list and go to the file together at the next
// flush. A clean end of the pass gives the file its final name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/run_state.h"

namespace mc6800 {

constexpr uint32_t kCodeBufferSize = 10000;
constexpr uint32_t kCodeBufferKept = 130;
constexpr uint32_t kPendingPatchCapacity = 2048;

struct CodeFileState {
  int fd = -1;  // the temporary file, -1 while not open
  uint8_t buffer[kCodeBufferSize] = {};
  uint32_t fill = 0;
  // Byte patches for the written part, in arrival order: position << 32,
  // arrival index << 8, byte.
  uint64_t pending[kPendingPatchCapacity] = {};
  uint32_t pendingCount = 0;
};

extern CodeFileState codeFile;

// A byte that holds the sum of the code placed at addresses from..to-1
// before it (TASM's .CHK), written when the pass is complete.
struct RangeSum {
  uint32_t position;
  uint16_t from;
  uint16_t to;
};

// Asks for a range sum at the placeholder byte at this position.
void QueueRangeSum(const RangeSum& sum);
struct Region;
// Writes the range sums asked for, from the regions of the code (the code
// file complete and flushed).
void WriteRangeSums(const std::vector<Region>& regions);

// Closes the file if it is open and forgets the buffer.
void ResetCodeFile();

// Appends bytes to the code (words and longs most significant byte first)
// and counts them in CodeByteCount, their position in the code file.
void AppendCodeByte(uint8_t value);
void AppendCodeWord(uint16_t value);
void AppendCodeLong(uint32_t value);
void FlushCode();
// Writes the waiting patches into the file.
void SettlePatches();
// A patch of a byte already written to the file waits in the list.
void QueuePatch(uint32_t position, uint8_t value);

// Most patches (forward branches) lie in the bytes still buffered and touch
// only the buffer; this stays inline on that path.
inline void PatchByte(uint32_t position, uint8_t value) {
  uint32_t back = run.CodeByteCount - position;
  if (back <= codeFile.fill) {
    codeFile.buffer[codeFile.fill - back] = value;
    return;
  }
  QueuePatch(position, value);
}
void PatchWord(uint32_t position, uint16_t value);
void WriteChecksum(uint32_t position);
void CloseCodeFile();

// Closes the file if it is still open, ignoring any failure (exit path).
void CloseCodeFileQuietly();

// Forgets a pass's code: the temporary file goes, and the buffer is empty.
void DiscardCode();

}  // namespace mc6800
