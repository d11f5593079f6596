/*
 * Ends a run by closing its files, deciding which outputs may stay, and turning the error and
 * warning counts into the exit code. ExitHandler restores the console first and takes a short way
 * out when startup never finished. Otherwise it closes the code and listing files, writes the
 * dependency rule while the error file is still open for a report, and closes that file before
 * judging whether it is complete. The shared run state decides each step, and an error raised on
 * the way changes the later ones.
 */
#include "driver/exit_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal_signals.h"
#include "console/user_break.h"
#include "core/limits.h"
#include "core/run_state.h"
#include "core/text_format.h"
#include "diag/msg.h"
#include "listing/listing_pass.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "output/dependency_file.h"
#include "output/file_placement.h"
#include "source/path_lookup.h"
#include "source/source_report.h"
#include "source/source_stack.h"

namespace mc6800 {

namespace {

void CloseErrorFile() {
  // Closing can fail while flushing buffered text, so it counts as a lost line just as a failed
  // write does. The pointer is cleared so that ResetDiagnostics does not close the file twice.
  if (diag.ErrorFile && fclose(diag.ErrorFile) != 0) diag.ErrorFileFailed = true;
  diag.ErrorFile = nullptr;
}

void Summary() {
  bool xref = run.ListFlags & XrefWanted;
  if (run.LineCount != 0 && (run.ListFlags & ListingPass) && !ConsoleQuiet()) {
    Con(RightAlign(static_cast<long long>(run.LineCount), 21) + RightAlign("total line", 11) +
        (run.LineCount != 1 ? "s." : "."));
    if (run.ListingFileName)
      Out(std::string("\n") + RightAlign("Listing file: ", 24) + *run.ListingFileName + "\n");
  }
  if (run.LineCount != 0 && xref && run.XrefFileName)
    Out(RightAlign("Cross reference file: ", 24) + *run.XrefFileName + "\n");
  if (run.CodeFileName) Out("Code generated in file: " + *run.CodeFileName + "\n");
}

// --deps after a clean run: the files written depend on the files read.
void WriteDependencies() {
  std::vector<std::string> targets;
  if (run.CodeFileName) targets.push_back(*run.CodeFileName);
  if ((run.ListFlags & ListingPass) && run.ListingFileName) targets.push_back(*run.ListingFileName);
  if ((run.ListFlags & XrefWanted) && run.XrefFileName && run.LineCount != 0)
    targets.push_back(*run.XrefFileName);
  for (const AddressOutput& out : addressOutputs.forms)
    if (out.renamed && !out.path.empty()) targets.push_back(out.path);
  // A name given by the user wins; otherwise the default derives from the code file, or from the
  // code file stem when there is none.
  const std::string path =
      dependencyFile.name
          ? *dependencyFile.name
          : DefaultDependencyName(run.CodeFileName ? *run.CodeFileName : CodeFileStem());
  if (!WriteDependencyFile(path, DependencyRule(targets, src.SourcesOpened)))
    ReportAt({}, Msg::DependencyWriteFailed, Subject::Name(path));
}

}  // namespace

int ExitHandler(int code) {
  ClearToEndOfLine();
  ShowCursor();
  RestoreBreakHandlers();
  RestoreTerminalHandlers();
  // Without finished startup no outputs are removed and no summary is shown; any code but
  // kExitClean becomes kExitFailed.
  if (!(run.RunFlags & StartupDone)) {
    CloseErrorFile();
    ResetSourceInput();
    CloseOpenLines();
    // Only an answer to --help or --version ends here without a failure.
    return code == kExitClean ? kExitClean : kExitFailed;
  }
  CloseCodeFileQuietly();
  CloseListingFiles();
  bool cutShort = run.RunFlags & RunActive;
  if (dependencyFile.wanted && run.ErrorCount == 0 && !cutShort) WriteDependencies();
  CloseErrorFile();
  if (cutShort) {
    OutLine();
    ClearToEndOfLine();
    ConReturn();
    Con("Terminated!");
    ConReturn();
    if (!ConsoleSharesOutput()) Out("Terminated!");
  }
  // This tests ErrorCount again after WriteDependencies, so a failed dependency file also removes
  // the code.
  if (run.ErrorCount != 0 || cutShort) {
    if (run.CodeFileName) RemoveQuietly(*run.CodeFileName);
    RemoveAddressOutputs();
  }
  if (run.ErrorCount != 0 && run.ErrorFileName && diag.ErrorFileFailed) {
    // An error file that lost lines would mislead: it goes, and the console
    // holds every report.
    RemoveQuietly(*run.ErrorFileName);
    Con("*** Error file could not be written: " + *run.ErrorFileName + "\n");
  } else if (run.ErrorCount != 0) {
    if (run.ErrorFileName) Out("Errors writen in file: " + *run.ErrorFileName + "\n");
  } else if (run.ErrorFileName) {
    RemoveQuietly(*run.ErrorFileName);
  }
  if (run.ErrorCount == 0 && !cutShort) Summary();
  ResetSourceInput();
  CloseOpenLines();
  // Errors outrank warnings, and both outrank the caller's code: 1 error and 3 warnings give
  // kExitFailed.
  if (run.ErrorCount != 0) return kExitFailed;
  if (run.WarningCount != 0) return kExitWarnings;
  return code;
}

}  // namespace mc6800
