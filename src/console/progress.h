// The progress line on the console (file, line, a bar for the part of the
// file read, free memory) and the summary line of each finished file.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

struct ProgressState {
  std::string ProgressName;  // at most 16 characters
  uint8_t LastSecond = 60;   // 60 or 100 force the next redraw
  // Window position at which the bar gains its next cell, kept relative to
  // the start of the source window.
  int32_t ProgressThreshold = 0;
  int BarWidth = 52;
};

extern ProgressState progress;

void InitProgress();
void ShowFileName(const std::string& name);
void UpdateProgress(bool final);
// The summary line of the file being closed.
void FileSummaryLine(bool toConsole);
// Forces the next update to redraw everything (after every diagnostic).
void FullRedraw();

// The shortened form of a file name shown on the progress line.
std::string ShortProgressName(const std::string& name);

}  // namespace mc6800
