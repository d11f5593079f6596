#include "source/source_stack.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <climits>
#include <cstring>

#include "console/console.h"
#include "console/progress.h"
#include "console/user_break.h"
#include "core/run_stop.h"
#include "diag/msg.h"
#include "source/file_numbers.h"
#include "source/path_lookup.h"
#include "source/scanner.h"
#include "source/source_report.h"
#include "source/token.h"

namespace mc6800 {

SourceState src;

namespace {

uint8_t* Buffer() {
  return src.SourceBuffer;
}

// The bytes that stop the search for the end of a line: CR, LF and the
// end-of-file mark.
struct LineStops {
  bool stop[256] = {};
  constexpr LineStops() { stop[10] = stop[13] = stop[kEndOfFileMark] = true; }
};
constexpr LineStops kLineStops;

// The first line stop at or after k and before fill, else fill. Sixteen
// bytes are compared at once while they all lie below fill.
int FindLineStop(const uint8_t* buf, int k, int fill) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8(10);
  const __m128i cr = _mm_set1_epi8(13);
  const __m128i mark = _mm_set1_epi8(static_cast<char>(kEndOfFileMark));
  for (; k + 16 <= fill; k += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + k));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                               _mm_cmpeq_epi8(v, mark));
    if (int bits = _mm_movemask_epi8(hit)) return k + std::countr_zero(static_cast<unsigned>(bits));
  }
#endif
  while (k < fill && !kLineStops.stop[buf[k]]) ++k;
  return k;
}

// Moves the bytes from TokenStart on to the front of the window.
void ShiftWindow() {
  if (scan.TokenStart > scan.Fill) scan.TokenStart = scan.Fill;
  int keep = scan.Fill - scan.TokenStart;
  if (keep > 0 && scan.TokenStart > 0) std::memmove(Buffer(), Buffer() + scan.TokenStart, keep);
  scan.Fill = keep;
  progress.ProgressThreshold -= scan.TokenStart;
  src.LineStart -= scan.TokenStart;
  src.MarkedToken -= scan.TokenStart;
  scan.Pos = 0;
  scan.TokenStart = 0;
}

void DiscardWindow() {
  progress.ProgressThreshold -= scan.Fill;
  src.LineStart -= scan.Fill;
  src.MarkedToken -= scan.Fill;
  scan.TokenStart = scan.Fill = scan.Pos = 0;
}

void ClearWindow() {
  scan.TokenStart = scan.Fill = scan.Pos = 0;
  src.LineStart = src.MarkedToken = 0;
}

// A name with a drive colon or an absolute path is only tried as written.
bool OnlyAsWritten(const std::string& name) {
  return name.find(':') != std::string::npos ||
         (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

bool TryOpen(SourceFrame& frame, const std::string& name) {
  if (!OpenIgnoringCase(frame.File, name)) return false;
  frame.Name = name;
  return true;
}

// Looks for an include file: as written, in the directory of the including
// file, then in each directory of the include path in order.
bool OpenAlongPath(SourceFrame& frame, const std::string& name, const OptName& includePath) {
  if (TryOpen(frame, name)) return true;
  if (!src.CurrentFrame || OnlyAsWritten(name)) return false;
  std::string dir = DirectoryOf(src.CurrentFrame->Name);
  if (!dir.empty() && TryOpen(frame, dir + name)) return true;
  if (!includePath) return false;
  const std::string& list = *includePath;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (end > start && TryOpen(frame, list.substr(start, end - start) + name)) return true;
    start = end + 1;
  }
  return false;
}

std::string ModuleNameOf(const std::string& name) {
  std::string m = name;
  size_t cut = m.find_last_of("/\\");
  if (cut != std::string::npos) m.erase(0, cut + 1);
  cut = m.find(':');
  if (cut != std::string::npos) m.erase(0, cut + 1);
  cut = m.rfind('.');  // the extension is what follows the last dot
  if (cut != std::string::npos) m.resize(cut);
  if (m.size() > 12) m.resize(12);
  return m;
}

void ReleaseFrame(SourceFrame* frame) {
  delete frame;
}

}  // namespace

void ResetSourceInput() {
  SourceFrame* f = src.CurrentFrame;
  while (f) {
    SourceFrame* parent = f->Parent;
    if (f == src.KeptMainFrame) src.KeptMainFrame = nullptr;
    ReleaseFrame(f);
    f = parent;
  }
  ReleaseFrame(src.KeptMainFrame);
  src = {};
  src.SourceBuffer[SourceBufferSize] = kEndOfFileMark;
}

namespace {

// The blocks a file (or an expansion) must close before it ends; at its end
// the report has no column, and its subject names the block's line.
void CheckBlocksClosed(SourceFrame& frame) {
  // At the end of the file: no column; the subject names the block's line.
  Place end = CurrentPlace();
  end.column = 0;
  if (frame.IfDepth != 0) {
    std::string line = frame.IfLines.empty() ? std::string("IF")
                                             : "IF in line " + std::to_string(frame.IfLines.back());
    ReportAt(end, Msg::IfUnclosed, Subject::Name(line));
  }
  if (frame.ProcDepth != 0) {
    std::string line = frame.ProcLines.empty()
                           ? std::string("PROC")
                           : "PROC in line " + std::to_string(frame.ProcLines.back());
    ReportAt(end, Msg::ProcUnclosed, Subject::Name(line));
  }
  if ((run.RunFlags & InSection) && frame.SectionOpened) {
    Report(Msg::SectionUnclosed);
    run.RunFlags &= ~InSection;
  }
}

void NoteSourceOpened(const std::string& name) {
  for (const std::string& known : src.SourcesOpened)
    if (known == name) return;
  src.SourcesOpened.push_back(name);
}

// Puts a new frame (a file or an expansion) on top of the stack: the
// window starts empty and the frame's first line is read next.
void PushFrame(SourceFrame* frame, int64_t size) {
  frame->FileSize = size <= 0 ? 1 : (size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size));
  frame->CodeStart = run.CodeByteCount;
  frame->Parent = src.CurrentFrame;
  if (SourceFrame* parent = src.CurrentFrame) {
    parent->Unconsumed = static_cast<uint16_t>(scan.Fill - scan.Pos);
    frame->LocalScope = parent->LocalScope;
    HoldFileNumber();
  }
  src.CurrentFrame = frame;
  ++src.IncludeDepth;
  tok.TokenCode = TokEndOfLine;
  ClearWindow();
  run.RunFlags &= ~SourceAtEnd;
  run.RunFlags |= FileJustOpened;
}

}  // namespace

void OpenSourceFile(const std::string& name, const OptName& includePath, const Place* includedAt) {
  bool mainFile = src.CurrentFrame == nullptr;
  const Place at = includedAt ? *includedAt : CurrentPlace();
  if (src.IncludeDepth >= kMaxIncludeDepth) ReportAt(at, Msg::IncludeTooDeep);
  auto* frame = new SourceFrame;
  if (!OpenAlongPath(*frame, name, includePath)) {
    delete frame;
    if (mainFile) {
      Con("*** Can't open file: " + name);
      ConReturn();
      if (!ConsoleSharesOutput()) Out("*** Can't open file: " + name + "\n");
      StopRun();
    }
    ReportAt(at, Msg::IncludeNotFound, Subject::Name(name));
  }
  PushFrame(frame, frame->File.Size());
  ShowFileName(frame->Name);
  ClearToEndOfLine();
  UpdateProgress(false);
  if (src.IncludeDepth == 1) run.ModuleName = ModuleNameOf(frame->Name);
  if (!ListingPassRunning()) NoteSourceOpened(frame->Name);
}

void OpenExpansion(std::unique_ptr<ByteSource> text, const std::string& file, uint32_t baseLine,
                   uint32_t times, std::string macroName, const Place& call) {
  auto* frame = new SourceFrame;
  frame->Memory = std::move(text);
  frame->Input = frame->Memory.get();
  frame->Expansion = true;
  frame->Name = file;
  frame->BaseLine = frame->LinesRead = baseLine;
  frame->RepeatsLeft = times > 0 ? times - 1 : 0;
  frame->MacroName = std::move(macroName);
  frame->CallPlace = call;
  PushFrame(frame, frame->Input->Size());
}

bool EndMacroExpansion() {
  SourceFrame* macro = src.CurrentFrame;
  while (macro && macro->Expansion && macro->MacroName.empty()) macro = macro->Parent;
  if (!macro || !macro->Expansion) return false;
  for (SourceFrame* f = src.CurrentFrame;; f = f->Parent) {
    f->Ended = true;
    f->RepeatsLeft = 0;
    f->IfDepth = f->ActiveIfDepth = 0;
    f->IfLines.clear();
    if (f == macro) break;
  }
  // The window may hold lines after this one: they are not read.
  int k = FindLineStop(Buffer(), scan.Pos, scan.Fill);
  if (k < scan.Fill) scan.Fill = k + 1;
  return true;
}

int MacroExpansionDepth() {
  int depth = 0;
  for (const SourceFrame* f = src.CurrentFrame; f && f->Expansion; f = f->Parent)
    if (!f->MacroName.empty()) ++depth;
  return depth;
}

bool ReadRawLine(std::string& line) {
  line.clear();
  if (tok.TokenCode == TokEndOfInput) return false;
  // The frame's end is not crossed: a block must end in its own file.
  if (scan.Pos >= scan.Fill && (run.RunFlags & SourceAtEnd)) return false;
  for (;;) {
    if (scan.Pos >= scan.Fill) {
      if (run.RunFlags & SourceAtEnd) break;
      scan.TokenStart = scan.Pos;
      RefillBuffer();
      if (tok.TokenCode == TokEndOfInput) break;
      if (scan.Pos >= scan.Fill) break;
    }
    const uint8_t* buf = Buffer();
    int k = FindLineStop(buf, scan.Pos, scan.Fill);
    line.append(reinterpret_cast<const char*>(buf + scan.Pos), k - scan.Pos);
    scan.Pos = k;
    if (k < scan.Fill) break;
  }
  scan.TokenStart = scan.Pos;
  FinishLine();
  return true;
}

std::string ReadRestOfLine() {
  std::string text;
  for (;;) {
    const uint8_t* buf = Buffer();
    int k = FindLineStop(buf, scan.Pos, scan.Fill);
    text.append(reinterpret_cast<const char*>(buf + scan.Pos), k - scan.Pos);
    scan.Pos = k;
    if (k < scan.Fill || (run.RunFlags & SourceAtEnd)) break;
    scan.TokenStart = scan.Pos;
    RefillBuffer();
    if (tok.TokenCode == TokEndOfInput || scan.Pos >= scan.Fill) break;
  }
  scan.TokenStart = scan.Pos;
  return text;
}

void LineAlreadyFinished() {
  run.RunFlags |= FileJustOpened;
}

void CloseSourceFile() {
  ClearWindow();
  run.RunFlags &= ~SourceAtEnd;
  if (!src.CurrentFrame && src.KeptMainFrame) {
    // Start of the listing pass: read the main file again from its start.
    SourceFrame* frame = src.KeptMainFrame;
    src.KeptMainFrame = nullptr;
    src.CurrentFrame = frame;
    if (!frame->File.Rewind()) Report(Msg::SourceReadFailed, Subject::Name(frame->Name));
    frame->LinesRead = 0;
    frame->IfDepth = frame->ActiveIfDepth = frame->ProcDepth = 0;
    frame->IfLines.clear();
    frame->ProcLines.clear();
    frame->SectionOpened = false;
    src.IncludeDepth = 1;
    ShowFileName(frame->Name);
    ClearToEndOfLine();
    UpdateProgress(false);
    return;
  }
  SourceFrame* frame = src.CurrentFrame;
  if (!frame) return;
  if (frame->Expansion && frame->RepeatsLeft > 0 && !frame->Ended) {
    // A REPT block once more: its lines counted again from the start.
    CheckBlocksClosed(*frame);
    --frame->RepeatsLeft;
    frame->Input->Rewind();
    frame->LinesRead = frame->BaseLine;
    return;
  }
  if (frame->FileNumber) {
    ReleaseFileNumber(frame->FileNumber, true);
    frame->FileNumber = 0;
  }
  CheckBlocksClosed(*frame);
  const bool expansion = frame->Expansion;
  if (!expansion) {
    UpdateProgress(true);
    FileSummaryLine(ListingPassRunning(), frame->LinesRead, run.CodeByteCount - frame->CodeStart);
  }
  bool keep = !frame->Parent && !ListingPassRunning() && (run.ListFlags & ListingWanted);
  src.CurrentFrame = frame->Parent;
  --src.IncludeDepth;
  if (keep)
    src.KeptMainFrame = frame;
  else
    ReleaseFrame(frame);
  SourceFrame* parent = src.CurrentFrame;
  if (!parent) {
    run.RunFlags |= SourceAtEnd;
    tok.TokenCode = TokEndOfInput;
    return;
  }
  if (!expansion) {
    ShowFileName(parent->Name);
    ClearToEndOfLine();
    UpdateProgress(false);
  }
  ReleaseFileNumber(parent->FileNumber, false);
  if (!parent->Input->SeekBack(parent->Unconsumed))
    Report(Msg::SourceReadFailed, Subject::Name(parent->Name));
}

void OpenIfBlock() {
  SourceFrame& f = *src.CurrentFrame;
  ++f.IfDepth;
  f.IfLines.push_back(f.LinesRead + 1);
}

void CloseIfBlock() {
  SourceFrame& f = *src.CurrentFrame;
  --f.IfDepth;
  if (!f.IfLines.empty()) f.IfLines.pop_back();
}

void OpenProcBlock() {
  SourceFrame& f = *src.CurrentFrame;
  ++f.ProcDepth;
  f.ProcLines.push_back(f.LinesRead + 1);
}

void CloseProcBlock() {
  SourceFrame& f = *src.CurrentFrame;
  --f.ProcDepth;
  if (!f.ProcLines.empty()) f.ProcLines.pop_back();
}

void RefillBuffer() {
  CheckBreak();
  if (ListingPassRunning()) FlushToListingLine();
  ShiftWindow();
  if (scan.Fill >= SourceBufferSize) Report(Msg::TokenTooLong);
  UpdateProgress(false);
  while (run.RunFlags & SourceAtEnd) {
    CloseSourceFile();
    if (tok.TokenCode == TokEndOfInput) return;
  }
  SourceFrame* frame = src.CurrentFrame;
  if (!frame) return;
  // A file is read directly; only an expansion goes through its source.
  const bool atEnd = frame->Expansion ? frame->Ended || frame->Input->AtEnd() : frame->File.AtEnd();
  if (atEnd) {
    run.RunFlags |= SourceAtEnd;
    std::memset(Buffer() + scan.Fill, kEndOfFileMark, SourceBufferSize - scan.Fill);
    return;
  }
  uint8_t* into = Buffer() + scan.Fill;
  const int room = SourceBufferSize - scan.Fill;
  int n = frame->Expansion ? frame->Input->Read(into, room) : frame->File.Read(into, room);
  if (n <= 0) Report(Msg::SourceReadFailed, Subject::Name(frame->Name));
  scan.Fill += n;
}

void FinishLine() {
  if (run.RunFlags & FileJustOpened) {
    run.RunFlags &= ~FileJustOpened;
    src.LineDepthShown = 255;
    return;
  }
  if (tok.TokenCode == TokEndOfInput) return;
  SourceFrame* frame = src.CurrentFrame;
  src.LineDepthShown = static_cast<uint8_t>(src.IncludeDepth - 1);
  src.LineNumberShown = frame->LinesRead + 1;
  tok.TokenCode = TokEndOfLine;
  for (;;) {
    const uint8_t* buf = Buffer();
    int k = scan.Pos;
    const int fill = scan.Fill;
    k = FindLineStop(buf, k, fill);
    if (k < scan.Fill && IsLineEnd(buf[k])) {
      ++frame->LinesRead;
      ++run.LineCount;
      uint8_t end = buf[k];
      if (ListingPassRunning()) {
        scan.TokenStart = k;
        AppendToListingLine();
      }
      scan.Pos = scan.TokenStart = k + 1;
      src.LineStart = scan.Pos;
      // Most lines are followed by neither: only a byte that may be one of
      // them, or the window's end, needs the full check (which moves the
      // line's start past what it skips).
      auto skip = [](uint8_t c) {
        if (scan.Pos >= scan.Fill || Buffer()[scan.Pos] == c) SkipExpectedChar(c);
      };
      if (end == 13) skip(10);
      skip(kEndOfFileMark);
      return;
    }
    // An end-of-file mark ends the line and the file; so does the end of
    // the data (the last line needs no line end).
    bool ended = k < scan.Fill || (run.RunFlags & SourceAtEnd);
    if (ended) {
      ++frame->LinesRead;
      ++run.LineCount;
      run.RunFlags |= SourceAtEnd;
    }
    if (ListingPassRunning()) {
      // The text of the line joins the listing line, also the parts of a
      // line longer than the window.
      scan.Pos = scan.TokenStart = k;
      AppendToListingLine();
    }
    DiscardWindow();
    // The file is closed by the next refill, so that an INCLUDE on the last
    // line still finds its includer open.
    if (ended) return;
    RefillBuffer();
    if (tok.TokenCode == TokEndOfInput) return;
  }
}

void SkipExpectedChar(uint8_t c) {
  if (tok.TokenCode == TokEndOfInput) return;
  if (scan.Pos >= scan.Fill) {
    if (run.RunFlags & SourceAtEnd) return;
    RefillBuffer();
    if (tok.TokenCode == TokEndOfInput) return;
  }
  if (scan.Pos < scan.Fill && Buffer()[scan.Pos] == c) {
    if (c == kEndOfFileMark) {
      // The mark ends the file: whatever follows it is never read.
      run.RunFlags |= SourceAtEnd;
      scan.Fill = scan.TokenStart = scan.Pos;
    } else {
      scan.Pos = scan.TokenStart = scan.Pos + 1;
    }
  }
  src.LineStart = scan.Pos;
}

void StartLine() {
  CheckBreak();
  if (tok.TokenCode == TokEndOfInput || tok.TokenCode == TokEndSeen) return;
  // A file with nothing left is closed here (the includer resumes) rather
  // than giving one more, empty line.
  while (scan.Pos >= scan.Fill) {
    RefillBuffer();
    if (tok.TokenCode == TokEndOfInput) return;
  }
  tok.TokenCode = TokNothing;
  uint8_t c = Buffer()[scan.Pos];
  if (c == 9 || c == 32)
    tok.TokenCode = TokNoLabel;
  else if (IsLineEnd(c) || (c == '*' && tok.Rules->starComment) || c == ';')
    tok.TokenCode = TokComment;
  else
    NextToken();
}

void EndAllInputAfterLine(void (*lineDone)()) {
  FinishLine();
  if (lineDone) lineDone();
  // The loop's own listing call for this line shows nothing more.
  src.LineDepthShown = 255;
  while (src.CurrentFrame) CloseSourceFile();
}

void SkipToName() {
  for (;;) {
    ScanKind kind = ScanToken(scan);
    if (kind != ScanEndOfText || (run.RunFlags & SourceAtEnd) || tok.TokenCode == TokEndOfInput)
      break;
    RefillBuffer();
    if (tok.TokenCode == TokEndOfInput) break;
  }
  scan.Pos = scan.TokenStart;
}

std::string ReadFileName() {
  if ((scan.Pos != 0 || scan.Fill < SourceBufferSize) && !(run.RunFlags & SourceAtEnd))
    RefillBuffer();
  std::string name;
  const uint8_t* buf = Buffer();
  while (scan.Pos < scan.Fill) {
    uint8_t c = buf[scan.Pos];
    if (c == 9 || IsLineEnd(c) || c == kEndOfFileMark || c == 32 || c == ';') break;
    name += static_cast<char>(c);
    ++scan.Pos;
  }
  // A name that runs to the end of a full window did not fit; one that runs
  // to the end of the file is whole.
  if (scan.Pos >= scan.Fill && !(run.RunFlags & SourceAtEnd)) Report(Msg::TokenTooLong);
  return name;
}

std::string LineIdentity() {
  const SourceFrame* f = src.CurrentFrame;
  if (!f) return std::string();
  return f->Name + ":" + std::to_string(f->LinesRead + 1);
}

// Only the listing pass comes here: kept out of the line loop. The text of
// the line from its start (or, once the window has slid past it, from the
// window's start) up to TokenStart joins the listing line.
[[gnu::noinline]] void AppendToListingLine() {
  if (std::string* text = src.ListingLineText) {
    const int from = std::max(0, src.LineStart);
    const int n = scan.TokenStart - from;
    const size_t room = 255 - std::min<size_t>(255, text->size());
    if (n > 0)
      text->append(reinterpret_cast<const char*>(Buffer() + from), std::min<size_t>(room, n));
  }
}

[[gnu::noinline]] void FlushToListingLine() {
  AppendToListingLine();
  ShiftWindow();
}

}  // namespace mc6800
