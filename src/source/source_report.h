// Reports at a place of the source: the line being read, or a line stored
// with an item for a later report (a forward reference, a use of a name
// found undefined at the end).
#pragma once

#include <cstdint>
#include <string_view>

#include "diag/report.h"
#include "source/scanner.h"
#include "source/source_stack.h"

namespace mc6800 {

// The current file and the line being read; no place when no file is open.
Place CurrentPlace();

// Marks the current token, so that a report made after more of the line was
// read can point at it (the start of an expression whose value is checked).
inline void MarkTokenStart() {
  src.MarkedToken = scan.TokenStart;
}
// The line being read, at the column of the marked token.
Place MarkedPlace();

// The calls of the macros whose expansion a report at `place` (in the line
// being read) came through, innermost first; true when the place lies in a
// macro or REPT expansion.
bool ExpansionNotes(const Place& place, std::vector<ReportNote>& notes);

// The line just finished by FinishLine, in the current file.
Place FinishedLinePlace();

// The place stored as a file number (0: the current file) and the count of
// lines of that file completed before the line.
Place StoredPlace(uint8_t fileNumber, uint32_t linesBefore);

inline void Report(int16_t number, const Subject& subject = {}) {
  ReportAt(CurrentPlace(), number, subject);
}

// The not-implemented stop at the line being read.
[[noreturn]] void StopNotImplemented(std::string_view text);

}  // namespace mc6800
