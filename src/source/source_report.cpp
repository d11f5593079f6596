#include "source/source_report.h"

#include "source/file_numbers.h"
#include "source/source_stack.h"

namespace mc6800 {

Place CurrentPlace() {
  const SourceFrame* f = src.CurrentFrame;
  if (!f) return {};
  return {&f->Name, f->LinesRead + 1};
}

Place FinishedLinePlace() {
  const SourceFrame* f = src.CurrentFrame;
  if (!f) return {};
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

void StopNotImplemented(std::string_view text) { StopNotImplementedAt(CurrentPlace(), text); }

}  // namespace mc6800
