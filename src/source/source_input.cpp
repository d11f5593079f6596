/*
 * Puts the shared scanner and token reader into their starting state for a run, and lets a later
 * call swap in another syntax's rules.
 */
#include "source/source_input.h"

#include "console/progress.h"
#include "source/file_numbers.h"
#include "source/packing.h"
#include "source/scanner.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

namespace {

bool CurrentProgress(ProgressPoint& point) {
  const SourceFrame* frame = src.CurrentFrame;
  if (!frame) return false;
  point.LinesRead = frame->LinesRead;
  // The position counts bytes already read into the window, so the unread ones come off: 5000
  // read, Fill 1000 and Pos 200 give 4200.
  const int64_t offset = frame->Input->Position() - scan.Fill + scan.Pos;
  point.Offset = offset < 0 ? 0 : offset;
  point.WindowPos = scan.Pos;
  point.FileSize = frame->FileSize;
  return true;
}

}  // namespace

void ResetSourceModule() {
  ResetSourceInput();
  ResetLongNames();
  tok = {};
  // Clears the keyword lists too, and must come before the assignments below, which it would
  // otherwise wipe.
  scan = {};
  scan.WordText = &tok.CurrentIdentifier;
  scan.WordMax = kMaxNameLength;
  scan.ScanOptions = kSourceScanOptions;
  scan.Text = src.SourceBuffer;
  scan.ClassTable = kSourceClassTable;
  NoteScannerSetUp();
  fileNames = {};
  SetProgressSource(CurrentProgress);
  SetReportNotes(ExpansionNotes);
}

void UseLexicalRules(const LexicalRules& rules) {
  // Only the address is kept, so the rules must outlive their use.
  tok.Rules = &rules;
  scan.ClassTable = rules.classTable;
  scan.WordMax = rules.nameLength;
  NoteScannerSetUp();
}

}  // namespace mc6800
