// The console and system layer: standard output (buffered), the console
// stream on standard error (unbuffered, with cursor and line clearing when it
// is a terminal), the time of day, the program's own path and free memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mc6800 {

// Text written while output is held back, in the order written.
struct HeldText {
  bool console;  // the console stream; otherwise standard output
  std::string text;
};

struct ConsoleState {
  FILE* out = stdout;
  FILE* con = stderr;
  // While a pass may still be repeated, its texts are held back (and the
  // cursor and line controls dropped); they are written when the pass
  // stands, or forgotten.
  bool holding = false;
  std::vector<HeldText> held;
  bool terminal = false;     // the console stream is a terminal
  bool outTerminal = false;  // standard output is a terminal
  // Standard output and the console stream are one file (> log 2>&1, or the
  // same terminal): a text meant for both is written once.
  bool sharedFile = false;
  int columns = 80;
  bool outMidLine = false;  // the last text written did not end a line
  bool conMidLine = false;
  // The progress line is on the screen with the cursor at its start; any
  // other text erases it first, so that a redraw never overwrites a text.
  bool progressShown = false;
  bool progressErased = false;   // erased since it was drawn: redraw it whole
  bool drawingProgress = false;  // the texts written are the progress line's
  bool freshLine = true;         // the last text written ended its line
  // The banner waits for the first text of the run, so that --quiet given
  // anywhere among the options (also in a configuration file) drops it.
  std::string pendingBanner;
  bool quiet = false;  // --quiet: standard output and the statistics stay silent
  std::string programPath;
};

extern ConsoleState console;

// Chooses the streams (tests pass files) and reads the terminal's geometry.
void InitConsole(FILE* out, FILE* con, const char* argv0);

// The banner line, written before the first text of the run unless the run
// is quiet.
void SetPendingBanner(std::string line);
void WritePendingBanner();
// --quiet: nothing is written to standard output, and no progress line or
// per-file line to the console; diagnostics and stops are written as usual.
void SetQuiet();
inline bool ConsoleQuiet() {
  return console.quiet;
}

// Standard output.
void Out(std::string_view text);
void OutLine();  // a line end
void FlushOut();

// The console stream; standard output is flushed first so the two keep
// their order.
void Con(std::string_view text);
void ConLine();
// A carriage return that only brings the cursor back to the start of the
// line: written on a terminal only.
void ConReturn();

// Whether standard output is the console stream's file.
inline bool ConsoleSharesOutput() {
  return console.sharedFile;
}

int ScreenColumns();
bool ConsoleIsTerminal();
// The progress line is drawn only when both streams are terminals: with one
// of them a pipe or a file its redraws would cross the other's lines.
inline bool ProgressWanted() {
  return console.terminal && console.outTerminal;
}
// Reads the terminal's width again (after a resize).
void ReadScreenWidth();
// Milliseconds of a clock that never goes back, for throttling redraws.
int64_t MonotonicMillis();
void HideCursor();
void ShowCursor();
void ClearToEndOfLine();
// Writes the character count times and moves the cursor back to where it
// was (terminal only).
void RepeatChar(std::string_view character, int count);
void CursorRight(int count);
void CursorToColumn(int column);  // from 1
// Ends a line left open on either stream, so the shell prompt starts clean.
void CloseOpenLines();

// Holds back what is written from now on; ReleaseHeldOutput writes it (or,
// with `write` false, forgets it) and writes directly again.
void HoldOutput();
void ReleaseHeldOutput(bool write);
inline bool OutputHeld() {
  return console.holding;
}

struct TimeOfDay {
  uint8_t hour, minute, second, hundredths;
};
TimeOfDay GetTime();

// The resolved path of the running executable.
const std::string& ProgramPath();
// The directory of the running program with a trailing '/', or empty.
std::string ProgramDirectory();

// Available memory in bytes, or -1 when the system does not say.
long long AvailableMemory();

}  // namespace mc6800
