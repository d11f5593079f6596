/*
 * Builds the places that reports point at from the top source frame and the scanner's position,
 * both read at the moment of the call.
 */
#include "source/source_report.h"

#include "source/file_numbers.h"
#include "source/scanner.h"
#include "source/source_stack.h"

namespace mc6800 {

Place CurrentPlace() {
  const SourceFrame* f = src.CurrentFrame;
  if (!f) return {};
  // LineStart turns negative once the window slides within a line: TokenStart 0 and LineStart -20
  // still give column 21.
  int32_t column = scan.TokenStart - src.LineStart + 1;
  return {&f->Name, f->LinesRead + 1, column > 0 ? static_cast<uint32_t>(column) : 0u};
}

bool ExpansionNotes(const Place& place, std::vector<ReportNote>& notes) {
  const SourceFrame* f = src.CurrentFrame;
  // Compares addresses, not text, so the place must have been taken from this very frame.
  if (!f || !f->Expansion || place.file != &f->Name) return false;
  for (; f && f->Expansion; f = f->Parent)
    if (!f->MacroName.empty()) notes.push_back({f->CallPlace, f->MacroName});
  return true;
}

Place MarkedPlace() {
  Place place = CurrentPlace();
  int32_t column = src.MarkedToken - src.LineStart + 1;
  if (place.file) place.column = column > 0 ? static_cast<uint32_t>(column) : 0u;
  return place;
}

Place FinishedLinePlace() {
  const SourceFrame* f = src.CurrentFrame;
  if (!f) return {};
  // No 1 is added, because FinishLine has already counted the line.
  return {&f->Name, f->LinesRead};
}

Place StoredPlace(uint8_t fileNumber, uint32_t linesBefore) {
  const std::string* file = nullptr;
  if (fileNumber != 0)
    file = FileNameOf(fileNumber);
  else if (src.CurrentFrame)
    file = &src.CurrentFrame->Name;
  return {file, linesBefore + 1};
}

void StopNotImplemented(std::string_view text) {
  StopNotImplementedAt(CurrentPlace(), text);
}

}  // namespace mc6800
