/*
 * Brings a run from its raw arguments to the point where options are read and the main source is
 * open, and lays out banner lines. StartUp answers --help and --version first, then prepares the
 * console, clock and default flags, and calls ReadOptions last because options build on those
 * defaults. BannerText does the spacing for both the pending banner and BannerLine.
 */
#include "driver/startup.h"

#include <string>

#include "console/console.h"
#include "console/terminal_signals.h"
#include "console/user_break.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "diag/report.h"
#include "driver/long_options.h"
#include "driver/options.h"

namespace mc6800 {

namespace {

constexpr std::string_view kTitle = "MC6800 Assembler v4.00.06\u00df.";
constexpr std::string_view kMaker = "Copyright (c) 2026, The 6800 Team.";
constexpr std::string_view kMark = "[6800]";

int Columns(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string BannerText(std::string_view left, std::string_view middle, std::string_view right) {
  int total = Columns(left) + Columns(middle) + Columns(right);
  if (total == 0) return std::string();
  // One column stays free at the right edge. The banner's texts take 27 + 34 + 6 = 67 columns, so
  // 80 columns give (80 - 1 - 67) / 2 = 6 blanks on each side.
  int gap = (ScreenColumns() - 1 - total) / 2;
  std::string line(left);
  std::string blanks = gap < 0 ? std::string(" ") : std::string(gap, ' ');
  line += blanks;
  line += middle;
  line += blanks;
  line += right;
  return line + "\n";
}

}  // namespace

void BannerLine(std::string_view left, std::string_view middle, std::string_view right) {
  std::string line = BannerText(left, middle, right);
  if (line.empty()) return;
  ConReturn();
  Out(line);
}

void StartUp(int argc, char** argv) {
  AnswerHelpAndVersion(argc, argv);
  InstallBreakHandlers();
  if (ProgressWanted()) InstallTerminalHandlers(fileno(console.con));
  HideCursor();
  TimeOfDay now = GetTime();
  run.StartTime[0] = now.hour;
  run.StartTime[1] = now.minute;
  run.StartTime[2] = now.second;
  run.StartTime[3] = now.hundredths;
  SetPendingBanner(BannerText(kTitle, kMaker, kMark));
  // A plain assignment, so it must precede ReadOptions or it would wipe the listing flags set by
  // options.
  run.ListFlags = ListLayout;
  run.RunFlags |= AliasMnemonics | ShowMemory;
  ReadOptions(argc, argv);
  // The two forms this assembler knows by name but does not write.
  if (run.RunFlags & (FormPgm | FormObj))
    ReportAt({}, Msg::UnsupportedForm, Subject::Name(run.RunFlags & FormPgm ? ".PGM" : ".OBJ"));
  run.RunFlags |= StartupDone;
}

}  // namespace mc6800
