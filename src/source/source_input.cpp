#include "source/source_input.h"

#include "asm/nesting.h"
#include "console/progress.h"
#include "diag/report.h"
#include "driver/run_state.h"
#include "source/file_numbers.h"
#include "source/keywords.h"
#include "source/scanner.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

void InitSourceInput() {
  if (diag.ErrorFile) fclose(diag.ErrorFile);
  diag = {};
  ResetSourceInput();
  tok = {};
  run.LineCount = 0;
  run.ErrorCount = run.WarningCount = 0;
  nesting = {};
  InitProgress();
  run.RunFlags |= ShowMemory;
  run.IncludePathList.reset();
  scan = {};
  scan.WordText = &tok.CurrentIdentifier;
  scan.WordMax = 15;
  scan.ScanOptions = kSourceScanOptions;
  scan.Text = src.SourceBuffer;
  scan.ClassTable = kSourceClassTable;
  NoteScannerSetUp();
  BuildKeywordTables();
  fileNames = {};
}

}  // namespace mc6800
