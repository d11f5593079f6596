// The stack of open source files and the 100-byte window they share: sliding
// the window, line ends and counting, include files along the include path,
// the return to the includer, and the rewind for the listing pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/run_state.h"
#include "diag/report.h"
#include "source/file_reader.h"

namespace mc6800 {

constexpr int SourceBufferSize = 100;

struct SourceFrame {
  uint32_t LinesRead = 0;  // lines of this file completed so far
  int32_t FileSize = 1;    // 1 for an empty file
  FileReader File;
  uint16_t Unconsumed = 0;  // window bytes not consumed when an include opened
  uint8_t FileNumber = 0;
  uint32_t CodeStart = 0;
  // The blocks open in this file: IF blocks, of those the ones whose lines
  // are assembled, and PROC blocks; and whether the open SECTION began here.
  // Each must end in the file it began in.
  uint16_t IfDepth = 0;
  uint16_t ActiveIfDepth = 0;
  uint8_t ProcDepth = 0;
  // The lines of the open IF and PROC blocks, innermost last, which a block
  // left open at the end of the file names.
  std::vector<uint32_t> IfLines;
  std::vector<uint32_t> ProcLines;
  bool SectionOpened = false;
  SourceFrame* Parent = nullptr;
  std::string Name;
};

struct SourceState {
  SourceFrame* CurrentFrame = nullptr;
  int IncludeDepth = 0;
  SourceFrame* KeptMainFrame = nullptr;
  // One byte more than the window, always an end-of-file mark, so that the
  // one-byte look-ahead past a full window at the end of a file reads one.
  uint8_t SourceBuffer[SourceBufferSize + 1] = {};
  // Where the line being read starts, in window offsets (negative once the
  // window has slid past it), for the column of a report.
  int32_t LineStart = 0;
  // A token start marked by the statement reader (the first token of an
  // expression), kept in window offsets the same way.
  int32_t MarkedToken = 0;
  uint32_t LineNumberShown = 0;
  uint8_t LineDepthShown = 0;
  std::string* ListingLineText = nullptr;  // listing pass only
  // Every source file opened in the assembly pass, as opened, each once,
  // the main file first (the prerequisites of a make rule).
  std::vector<std::string> SourcesOpened;
};

extern SourceState src;

// Closes every open file and empties the stack and the window.
void ResetSourceInput();
// ResetSourceInput, and the scanner, the token reader and the file numbers
// set up as a run starts.
void ResetSourceModule();

// Opens a source file and makes it current. The main file is opened without
// an include path; a failure there ends the run, for an include it is fatal,
// reported at `includedAt` (the INCLUDE line) when given.
void OpenSourceFile(const std::string& name, const OptName& includePath,
                    const Place* includedAt = nullptr);
void CloseSourceFile();
// An IF or PROC block opens or closes on the line being read.
void OpenIfBlock();
void CloseIfBlock();
void OpenProcBlock();
void CloseProcBlock();
void RefillBuffer();
void FinishLine();
void StartLine();
void SkipToName();
// Ends all input after the current line (END where it ends the source):
// the line is finished here, and every open file is closed as at its end.
// The line loop's own FinishLine and StartLine then find the input ended.
void EndAllInputAfterLine(void (*lineDone)());
std::string ReadFileName();
void SkipExpectedChar(uint8_t c);
void FlushToListingLine();

inline bool IsLineEnd(uint8_t c) {
  return c == 13 || c == 10;
}

// A name of the line being read that is the same in every pass over the
// source: its file and line number.
std::string LineIdentity();

}  // namespace mc6800
