/*
 * Draws a console line that is rewritten in place, and builds the closing summary of a file.
 * UpdateProgress asks the installed source for the reading position, decides whether a redraw is
 * due and passes the point to DrawProgress. LastSecond and ProgressThreshold carry that decision
 * between calls, and other functions set them to force the next redraw.
 */
#include "console/progress.h"

#include <cmath>

#include "console/console.h"
#include "console/terminal_signals.h"
#include "core/run_state.h"
#include "core/text_format.h"

namespace mc6800 {

ProgressState progress;

namespace {
constexpr char kFilledCell[] = "\u2588";  // the PC's 0xDB
constexpr char kEmptyCell[] = "\u2568";   // the PC's 0xD0
constexpr int64_t kRedrawInterval = 40;   // milliseconds

// Resizes, a continue after a stop and an erased line make the next redraw
// draw everything.
void NoteScreenChanges() {
  if (TakeResize()) {
    ReadScreenWidth();
    // The 28 columns are 23 for the name and line count (16+1+4+2) and 5 for the memory field; 80
    // columns leave a bar of 52.
    progress.BarWidth = ScreenColumns() - 28;
    ClearToEndOfLine();
    // No clock second equals 100, and a threshold of -1 gets past the once-a-second test in
    // UpdateProgress.
    progress.LastSecond = 100;
    progress.ProgressThreshold = -1;
  }
  if (TakeContinue() || console.progressErased) {
    console.progressErased = false;
    progress.LastSecond = 100;
    progress.ProgressThreshold = -1;
  }
}

// Draws the line; the cursor ends at its start.
void DrawProgress(const ProgressPoint& point, bool final);
}  // namespace

void InitProgress() {
  ProgressSource source = progress.Source;
  progress = {};
  progress.BarWidth = ScreenColumns() - 28;
  progress.Source = source;
}

void SetProgressSource(ProgressSource source) {
  progress.Source = source;
}

// b is the length of the directory part and d the place of the dot. The extension is cut to three
// characters, a long base name to eight, and a path still over 16 keeps its last 12:
// /home/user/longfilename.source becomes /home/user/longfile.sou, then ...longfile.sou.
std::string ShortProgressName(const std::string& name) {
  if (name.size() <= 16) return name;
  // Positions count from 1, as the shortening rules are written; 0 = absent.
  size_t L = name.size();
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("/\\");
  size_t b = slash == std::string::npos ? 0 : slash + 1;
  size_t d = dot == std::string::npos ? L : dot + 1;
  if (d < b) d = L;
  std::string text = name;
  if (L - d > 3) text.resize(d + 3);
  if (d > b + 9) text.erase(b + 8, d - 1 - (b + 8));
  if (text.size() > 16 && b > 3) text = "..." + text.substr(text.size() - 12);
  return text;
}

void ShowFileName(const std::string& name) {
  progress.ProgressName = ShortProgressName(name);
  progress.LastSecond = 60;
  progress.ProgressThreshold = 0;
}

// If UpdateProgress returns early, the forced values stay set for the next call that may draw.
void FullRedraw() {
  progress.LastSecond = 100;
  progress.ProgressThreshold = -1;
  UpdateProgress(false);
}

void UpdateProgress(bool final) {
  // Unless both streams are terminals the progress line is not written at all.
  ProgressPoint point;
  if (!ProgressWanted() || OutputHeld() || !progress.Source || !progress.Source(point)) return;
  NoteScreenChanges();
  // Comes before the freshLine test because writing the banner sets freshLine.
  WritePendingBanner();
  // A text that has not ended its line is left as it is.
  if (!console.progressShown && !console.freshLine) return;
  int64_t millis = MonotonicMillis();
  if (!final && millis - progress.LastDrawn < kRedrawInterval) return;
  TimeOfDay now = GetTime();
  // Within one second, only a final call or a threshold of 0 or less lets a redraw through.
  if (now.second == progress.LastSecond && !final && progress.ProgressThreshold > 0) return;
  progress.LastSecond = now.second;
  progress.LastDrawn = millis;
  // While this is set, Write neither erases the line nor changes freshLine.
  console.drawingProgress = true;
  DrawProgress(point, final);
  console.drawingProgress = false;
  console.progressShown = true;
}

namespace {

void DrawProgress(const ProgressPoint& point, bool final) {
  std::string line = std::string("\r") + RightAlign(progress.ProgressName, 16) + "(" +
                     RightAlign(static_cast<long long>(point.LinesRead), 4) + ") ";
  Con(line);
  if (final) {
    ClearToEndOfLine();
  } else {
    if (point.WindowPos >= progress.ProgressThreshold && progress.BarWidth > 0) {
      double p = static_cast<double>(point.Offset);
      int width = progress.BarWidth;
      // Offset 5000 of 10000 with a width of 52 fills 26 cells; the clamps keep an offset past the
      // end within the bar.
      int n = static_cast<int>(std::lround(p / point.FileSize * width));
      if (n > width) n = width;
      if (n < 0) n = 0;
      if (n > 0) {
        RepeatChar(kFilledCell, n);
        // RepeatChar leaves the cursor where it began, so it has to be moved past the filled
        // cells.
        CursorRight(n);
      }
      if (width > n) RepeatChar(kEmptyCell, width - n);
      progress.ProgressThreshold = static_cast<int32_t>(
          std::lround(static_cast<double>(point.FileSize) / width * (n + 0.5) - p));
    }
    if (run.RunFlags & ShowMemory) {
      long long bytes = AvailableMemory();
      if (bytes >= 0) {
        // Kilobytes as the field was made for; a machine with more memory
        // than four digits hold shows the larger unit that fits.
        long long amount = (bytes + 512) / 1024;
        const char* unit = "K";
        // 16 GiB is 16777216 K, then 16384 M, then 16 G, the first to fit four digits.
        for (const char* larger : {"M", "G", "T"}) {
          if (amount <= 9999) break;
          amount = (amount + 512) / 1024;
          unit = larger;
        }
        CursorToColumn(ScreenColumns() - 4);
        Con(RightAlign(amount, 4));
        RepeatChar(unit, 1);
      }
    }
  }
  Con("\r");
}

}  // namespace

void FileSummaryLine(bool toConsole, uint32_t lines, uint32_t bytes) {
  if (ConsoleQuiet()) return;
  std::string line = RightAlign(progress.ProgressName, 16);
  // With a single line the separator stands in for the missing "s", so the byte column stays
  // aligned.
  const char* separator = "";
  if (ScreenColumns() < 50) {
    line += std::string("(") + RightAlign(static_cast<long long>(lines), 4) + ")";
  } else {
    line += std::string(" ") + RightAlign(static_cast<long long>(lines), 4) + RightAlign("line", 5);
    if (lines != 1)
      line += "s";
    else
      separator = " ";
  }
  if (!(run.ListFlags & ListingPass) && bytes != 0) {
    line += ",";
    line += separator;
    line += RightAlign(static_cast<long long>(bytes), 6) + "($" +
            (bytes > 0xFFFF ? HexLong(bytes) : HexWord(bytes)) + ") byte";
    if (bytes != 1) line += "s";
  }
  line += ".\n";
  if (toConsole)
    Con(line);
  else
    Out(line);
}

}  // namespace mc6800
