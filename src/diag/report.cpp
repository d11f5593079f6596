#include "diag/report.h"

#include "console/console.h"
#include "console/progress.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "core/text_format.h"
#include "diag/message_file.h"
#include "diag/msg.h"

namespace mc6800 {

DiagState diag;

namespace {

// The message file beside the program, else in the installed layout's
// share/6800 beside its bin directory; when neither can be read, the texts
// built into the program.
void LoadTexts() {
  const std::string dir = ProgramDirectory();
  for (const std::string& path : {dir + "Kor_6800.err", dir + "../share/6800/Kor_6800.err"})
    if (LoadMessageTexts(path, diag.texts)) return;
  diag.texts = BuiltInMessageTexts();
}

// The subject in angle brackets and the text looked up in the message file.
std::string MessageText(int16_t number, const Subject& subject) {
  std::string text;
  switch (subject.kind) {
    case Subject::Text:
      text = "<";
      text.append(subject.text);
      text += "> ";
      break;
    case Subject::Number:
      text = "<" + std::to_string(subject.number) + " ($" +
             HexLong(static_cast<uint32_t>(subject.number)) + ")> ";
      break;
    case Subject::None:
      break;
  }
  if (!diag.textsLoaded) {
    LoadTexts();
    diag.textsLoaded = true;
  }
  std::string message;
  if (diag.texts.Find(number, message)) text += message;
  return text;
}

}  // namespace

void ResetDiagnostics() {
  if (diag.ErrorFile) fclose(diag.ErrorFile);
  diag = {};
}

void ReleaseHeldErrorLines(bool write) {
  std::string lines;
  lines.swap(diag.heldErrorLines);
  if (!write || lines.empty() || !diag.ErrorFile) return;
  if (fwrite(lines.data(), 1, lines.size(), diag.ErrorFile) != lines.size() ||
      fflush(diag.ErrorFile) != 0)
    diag.ErrorFileFailed = true;
  clearerr(diag.ErrorFile);
}

std::string DiagnosticLine(const Place& place, int16_t number, const Subject& subject) {
  std::string line;
  if (diag.form == DiagForm::Gnu) {
    if (place.file) {
      line = *place.file + ":" + std::to_string(place.line) + ":";
      if (place.column) line += std::to_string(place.column) + ":";
    } else {
      line = "6800:";
    }
    line += number >= Msg::kFirstFatal   ? " fatal error "
            : number >= Msg::kFirstError ? " error "
                                         : " warning ";
    line += std::to_string(number) + ": ";
  } else {
    line = number >= Msg::kFirstError ? "* Error " : "Warning ";
    line += std::to_string(number);
    if (place.file) line += " at " + *place.file + "(" + std::to_string(place.line) + "), ";
  }
  return line + MessageText(number, subject);
}

namespace {
ReportNotes noteSource = nullptr;
}  // namespace

void SetReportNotes(ReportNotes notes) {
  noteSource = notes;
}

std::string NoteLine(const ReportNote& note) {
  const Place& p = note.place;
  if (diag.form == DiagForm::Gnu) {
    std::string line = p.file ? *p.file + ":" + std::to_string(p.line) + ":" : std::string("6800:");
    if (p.file && p.column) line += std::to_string(p.column) + ":";
    return line + " note: in expansion of macro '" + note.macro + "'";
  }
  std::string line = "  in expansion of macro " + note.macro;
  if (p.file) line += " at " + *p.file + "(" + std::to_string(p.line) + ")";
  return line;
}

std::string SkippedNotesLine(const ReportNote& first, size_t count) {
  const std::string text = "(" + std::to_string(count) + " more expansions not shown)";
  const Place& p = first.place;
  if (diag.form == DiagForm::Gnu) {
    std::string line = p.file ? *p.file + ":" + std::to_string(p.line) + ":" : std::string("6800:");
    if (p.file && p.column) line += std::to_string(p.column) + ":";
    return line + " note: " + text;
  }
  return "  " + text;
}

void ReportAt(const Place& place, int16_t number, const Subject& subject) {
  if (number >= Msg::kFirstError)
    ++run.ErrorCount;
  else
    ++run.WarningCount;
  if (number < 0) InternalErrorStop(number);

  // The diagnostic's line, then a line for each macro call it came through:
  // of a deep chain (a recursion) the innermost and outermost calls, and a
  // line that counts the calls between them.
  std::vector<std::string> lines{DiagnosticLine(place, number, subject)};
  bool lastFromExpansions = false;
  if (noteSource) {
    std::vector<ReportNote> notes;
    if (noteSource(place, notes))
      lastFromExpansions = ++diag.expansionReports == kMostExpansionReports;
    const size_t n = notes.size();
    for (size_t i = 0; i < n; ++i) {
      if (n > kMostNotes + 1 && i == kMostNotes / 2) {
        lines.push_back(SkippedNotesLine(notes[i], n - kMostNotes));
        i = n - kMostNotes / 2 - 1;
        continue;
      }
      lines.push_back(NoteLine(notes[i]));
    }
  }
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  ConReturn();
  ClearToEndOfLine();
  Con(shown);
  if ((run.RunFlags & ErrorFileWanted) && diag.ErrorFile) {
    // The designed error file has DOS line ends; the GNU form is for the
    // tools of this system.
    const char* end = diag.form == DiagForm::Gnu ? "\n" : "\r\n";
    std::string text;
    for (const std::string& line : lines) text += line + end;
    if (OutputHeld()) {
      diag.heldErrorLines += text;
    } else {
      // The run goes on after a failed write; the exit handler then removes
      // the incomplete file and says so.
      if (fwrite(text.data(), 1, text.size(), diag.ErrorFile) != text.size() ||
          fflush(diag.ErrorFile) != 0)
        diag.ErrorFileFailed = true;
      clearerr(diag.ErrorFile);
    }
  }
  if (number >= Msg::kFirstFatal) {
    Con("*** Fatal error");
    StopRun();
  }
  if (lastFromExpansions) ReportAt(place, Msg::ExpansionReportsTooMany);
  FullRedraw();
}

void InternalErrorStop(int16_t number) {
  --run.WarningCount;
  ++run.ErrorCount;
  Con("\n*** Internal error No: " + std::to_string(number) + "\n\n");
  Con("This error shoud not arise.\nPlease preserve your source and\ncontact Pelorin.\n");
  StopRun();
}

void StopNotImplementedAt(const Place& place, std::string_view text) {
  std::string block = "\n******* Unimplemented ";
  if (place.file) block += "(file: " + *place.file + ", line: " + std::to_string(place.line) + ") ";
  block += "*******\n";
  block.append(text);
  block += "\n\n";
  Con(block);
  ++run.ErrorCount;
  StopRun();
}

}  // namespace mc6800
