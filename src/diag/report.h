// The one reporting routine and the two stops outside the numbered scheme.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/run_state.h"

namespace mc6800 {

struct DiagState {
  // What the next report shows in angle brackets: 7 the current identifier,
  // 8 the current number, 36 nothing.
  uint8_t ReportSubject = 36;
  OptName ReportFileName;  // shown by 250, 251 and 252
  FILE* ErrorFile = nullptr;
  bool ErrorFileFailed = false;  // a report line could not be written to it
};

extern DiagState diag;

// File number 0 is the current file; line count 0 is the current line,
// unless the line count was stored with an item for a later report: such a
// place always names its own line, also the first line of a file.
void ReportAt(uint8_t fileNumber, uint32_t lineCount, int16_t number, bool storedPlace = false);
inline void Report(int16_t number) { ReportAt(0, 0, number); }

[[noreturn]] void StopNotImplemented(std::string_view text);
[[noreturn]] void InternalErrorStop(int16_t number);

// The directory of the running program with a trailing '/', or empty.
std::string ProgramDirectory();

}  // namespace mc6800
