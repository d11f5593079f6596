// The stack of open source files and the 100-byte window they share: sliding
// the window, line ends and counting, include files along the include path,
// the return to the includer, and the rewind for the listing pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/run_state.h"
#include "diag/report.h"
#include "source/byte_source.h"
#include "source/file_reader.h"

namespace mc6800 {

constexpr int SourceBufferSize = 100;

struct SourceFrame {
  uint32_t LinesRead = 0;  // lines of this file completed so far
  int32_t FileSize = 1;    // 1 for an empty file
  FileReader File;
  // Where the frame's bytes come from: its file, or the text in memory of an
  // expansion.
  ByteSource* Input = &File;
  std::unique_ptr<ByteSource> Memory;
  // An expansion (a macro's body, a REPT block) numbers its lines from
  // BaseLine + 1 in the file Name, where its text stands; a REPT block is
  // read RepeatsLeft more times. MEXIT ends it early (Ended).
  bool Expansion = false;
  bool Ended = false;
  uint32_t BaseLine = 0;
  uint32_t RepeatsLeft = 0;
  std::string MacroName;    // empty for a REPT block
  Place CallPlace;          // the line that started it; its file is the caller's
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
  // The scope of the local names read in this frame (syntaxes with local
  // names): the includer's, a new one for each macro expansion.
  uint32_t LocalScope = 0;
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
// Makes an expansion the current frame, read from `text` after the line
// being finished: its lines are those of `file` from baseLine + 1, read
// `times` times (at least once).
void OpenExpansion(std::unique_ptr<ByteSource> text, const std::string& file, uint32_t baseLine,
                   uint32_t times, std::string macroName, const Place& call);
// MEXIT: the innermost macro expansion, and the REPT blocks inside it, end
// after the line being read; their open IF blocks end with them. False when
// no macro is being expanded.
bool EndMacroExpansion();
// The expansions open, the current one first, up to the first file.
int MacroExpansionDepth();
// The line being read, raw, from its first byte (the line loop's StartLine
// not yet called) to its end, which is then finished as FinishLine does.
// False, reading nothing, when the current frame has no line left: a block
// being read must end in the file it began in.
bool ReadRawLine(std::string& line);
// The rest of the line being read, raw, from the current position to the
// line's end (not finished).
std::string ReadRestOfLine();
// The line loop's next FinishLine does nothing: the line was finished
// already (and listed).
void LineAlreadyFinished();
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
void AppendToListingLine();

inline bool IsLineEnd(uint8_t c) {
  return c == 13 || c == 10;
}

// A name of the line being read that is the same in every pass over the
// source: its file and line number.
std::string LineIdentity();

}  // namespace mc6800
