// The progress line on the console (file, line, a bar for the part of the
// file read, free memory) and the summary line of each finished file.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

// The state of the file being read, as the progress line shows it.
struct ProgressPoint {
  uint32_t LinesRead = 0;
  int64_t Offset = 0;     // file offset of the byte being read
  int32_t WindowPos = 0;  // that byte's place in the source window
  int32_t FileSize = 1;
};

// Gives the progress line the state of the file being read; false when no
// file is being read. The source input installs it.
using ProgressSource = bool (*)(ProgressPoint& point);

struct ProgressState {
  std::string ProgressName;  // at most 16 characters
  uint8_t LastSecond = 60;   // 60 or 100 force the next redraw
  int64_t LastDrawn = 0;     // when it was last drawn (monotonic ms)
  // Window position at which the bar gains its next cell, kept relative to
  // the start of the source window.
  int32_t ProgressThreshold = 0;
  int BarWidth = 52;
  ProgressSource Source = nullptr;
};

extern ProgressState progress;

// Resets the progress state; the source stays installed.
void InitProgress();
void SetProgressSource(ProgressSource source);
void ShowFileName(const std::string& name);
void UpdateProgress(bool final);
// The summary line of the file being closed: its lines and the code bytes
// it emitted.
void FileSummaryLine(bool toConsole, uint32_t lines, uint32_t bytes);
// Forces the next update to redraw everything (after every diagnostic).
void FullRedraw();

// The shortened form of a file name shown on the progress line.
std::string ShortProgressName(const std::string& name);

}  // namespace mc6800
