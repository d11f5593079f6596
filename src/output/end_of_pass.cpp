/*
 * Finishes an assembly pass in a fixed order: reports what is still open or undefined, moves the
 * buffered code to the file, fills in the checksum bytes, writes the outputs that carry addresses,
 * closes the code file and prints the statistics. The sums are read back from the code file, so
 * they come after the flush and before the close. Checksums are written only when the run has no
 * errors.
 */
#include "output/end_of_pass.h"

#include <cstdio>

#include "console/console.h"
#include "core/run_state.h"
#include "core/text_format.h"
#include "diag/msg.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "output/regions.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

namespace {

const char* Plural(long long n) {
  return n == 1 ? "" : "s";
}

void Statistics() {
  uint32_t lines = run.LineCount;
  std::string text = std::to_string(lines) + RightAlign("line", 5) + Plural(lines);
  if (run.ErrorCount != 0) {
    text += "\n*** " + std::to_string(run.ErrorCount) + " error" + Plural(run.ErrorCount);
    if (run.WarningCount == 0) {
      text += ".\n";
    } else {
      text += ",\n    " + std::to_string(run.WarningCount) + " warning" + Plural(run.WarningCount) +
              ".\n";
    }
    Out(text);
    return;
  }
  TimeOfDay now = GetTime();
  // Differences may be negative until the loops borrow from the next larger unit: 23:59:58 to
  // 00:00:03 gives -23, -59, -55 and ends as 0, 0, 5.
  int hours = now.hour - run.StartTime[0];
  int minutes = now.minute - run.StartTime[1];
  int seconds = now.second - run.StartTime[2];
  int hundredths = now.hundredths - run.StartTime[3];
  while (hundredths < 0) hundredths += 100, --seconds;
  while (seconds < 0) seconds += 60, --minutes;
  while (minutes < 0) minutes += 60, --hours;
  while (hours < 0) hours += 24;  // a run across midnight
  int32_t tenths = (hundredths + 5) / 10 + seconds * 10 + minutes * 600 + hours * 36000;

  text += ", " + std::to_string(run.CodeByteCount) + RightAlign("byte", 5) +
          Plural(run.CodeByteCount) + ", ";
  char buf[64];
  if (hours != 0) text += std::to_string(hours) + ":";
  if (hours != 0 || minutes != 0) {
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    text += buf;
  } else {
    // Rounding can carry into the seconds: 3.97 s gives tenth 10, printed as 4.0.
    int tenth = (hundredths + 5) / 10;
    int secs = seconds;
    if (tenth == 10) tenth = 0, ++secs;
    text += std::to_string(secs) + "." + std::to_string(tenth) + RightAlign("sec", 4);
  }
  // Below one second no rate is shown, which also keeps the divisor from being zero. 1200 lines in
  // 25 tenths give 480.0.
  if (tenths > 9 && static_cast<uint32_t>(tenths / 10) < lines) {
    std::snprintf(buf, sizeof buf, "%3.1f", 10.0 * lines / tenths);
    text += RightAlign("(", 2) + buf + RightAlign("lps)", 5);
  }
  text += ".\n";
  if (run.WarningCount != 0)
    text += std::to_string(run.WarningCount) + " warning" + Plural(run.WarningCount) + ".\n";
  Out(text);
}

}  // namespace

void EndOfPass(int64_t checksumPosition) {
  if (run.RunFlags & InSection) Report(Msg::SectionUnclosed);
  if (src.IncludeDepth != 0) Report(Msg::SourceStillOpen);
  if (symbols.ScopeChain) StopNotImplemented("незатворени процедури");
  ReportUnresolved(false);
  ReportUnresolved(true);
  ResolveEntry();
  if (run.ErrorCount != 0 || (run.ListFlags & ListingWanted) || !(run.ListFlags & XrefWanted)) {
    CloseTable(symbols.GlobalTable, nullptr, false);
    CloseTable(symbols.DeferredTable, nullptr, false);
  }
  // One flush keeps the last 130 bytes back when more are waiting; the second writes them. With
  // 500 buffered, 370 go first, then 130.
  FlushCode();
  FlushCode();
  // A negative position means that no checksum byte was asked for.
  if (checksumPosition >= 0 && run.ErrorCount == 0)
    WriteChecksum(static_cast<uint32_t>(checksumPosition));
  if (regionTable.recording) {
    // The last region gets its length here, before the finished regions are collected.
    EndRegion();
    if (run.ErrorCount == 0) WriteRangeSums(FinishedRegions());
    WriteAddressOutputs();
    regionTable.recording = false;
  }
  if (run.RunFlags & (FormCmd | FormBin)) CloseCodeFile();
  if (run.LineCount == 0) return;
  Statistics();
}

}  // namespace mc6800
