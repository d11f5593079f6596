// The one reporting routine and the two stops outside the numbered scheme.
// A report is given its place and its subject; the routines of the source
// input that report at the line being read fill in the place
// (source/source_report.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "diag/message_file.h"

namespace mc6800 {

// Where a diagnostic points: a file, a line of it counted from 1 and the
// column (in bytes, from 1) of the token where the problem was found, 0 when
// no column applies. Without a file the report shows no place.
struct Place {
  const std::string* file = nullptr;
  uint32_t line = 0;
  uint32_t column = 0;
};

// What a report shows in angle brackets before its text: nothing, a text (a
// name, a file name) or a number (shown in decimal and hexadecimal).
struct Subject {
  enum Kind : uint8_t { None, Text, Number };
  Kind kind = None;
  std::string_view text;
  int32_t number = 0;

  static Subject Name(std::string_view t) { return {Text, t, 0}; }
  static Subject Value(int32_t n) { return {Number, {}, n}; }
};

// How a diagnostic line reads: as designed ("* Error 136 at F(12), ...") or
// as GNU tools and editors expect ("F:12:5: error 136: ...").
enum class DiagForm : uint8_t { Native, Gnu };

struct DiagState {
  DiagForm form = DiagForm::Native;
  // The message file's texts, read at the first report of the run.
  bool textsLoaded = false;
  MessageTexts texts;
  FILE* ErrorFile = nullptr;
  bool ErrorFileFailed = false;  // a report line could not be written to it
  // The error file's lines while the console's output is held back.
  std::string heldErrorLines;
  // Reports made inside macro and REPT expansions.
  uint32_t expansionReports = 0;
};

extern DiagState diag;

// Where a reported line came from: the call of a macro whose expansion it
// belongs to. A report is followed by a line for each (innermost first).
struct ReportNote {
  Place place;
  std::string macro;
};
// Gives the notes of a report at `place`, and whether the place lies in a
// macro or REPT expansion; the source input installs it.
using ReportNotes = bool (*)(const Place& place, std::vector<ReportNote>& notes);
void SetReportNotes(ReportNotes notes);

// The line of a note, without its line end, in the chosen form.
std::string NoteLine(const ReportNote& note);
// A report shows at most this many notes: half of them innermost, half
// outermost, and between them the line below, which counts the others
// (two or more; placed at the first of them in the GNU form).
constexpr size_t kMostNotes = 8;
std::string SkippedNotesLine(const ReportNote& first, size_t count);
// A run stops (fatal 222) at this many reports from expansions: a REPT or a
// recursion repeats an error as often as it repeats the line, and a few
// hundred bytes of source could otherwise fill a disk with reports.
constexpr uint32_t kMostExpansionReports = 10000;

// The line of a diagnostic, without its line end, in the chosen form.
std::string DiagnosticLine(const Place& place, int16_t number, const Subject& subject);

// Counts the diagnostic, writes its line to the console and the error file
// and, for a fatal number, stops the run.
void ReportAt(const Place& place, int16_t number, const Subject& subject = {});

// The stop for a construct that is recognised but not carried out, at the
// given place.
[[noreturn]] void StopNotImplementedAt(const Place& place, std::string_view text);
[[noreturn]] void InternalErrorStop(int16_t number);

// Closes the error file and forgets the diagnostics state.
void ResetDiagnostics();

// Writes the error file's lines held back with the console's output, or
// forgets them.
void ReleaseHeldErrorLines(bool write);

}  // namespace mc6800
