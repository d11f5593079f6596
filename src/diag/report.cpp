#include "diag/report.h"

#include "console/console.h"
#include "console/progress.h"
#include "console/text_format.h"
#include "diag/message_file.h"
#include "driver/run_stop.h"
#include "source/file_numbers.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

DiagState diag;

namespace {

std::string MessageFilePath() { return ProgramDirectory() + "Kor_6800.err"; }

// The subject in angle brackets and the text looked up in the message file.
std::string MessageText(int16_t number) {
  std::string text;
  switch (diag.ReportSubject) {
    case TokIdentifier:
      text = std::string("<") + std::string(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length) + "> ";
      break;
    case TokNumber:
      text = std::string("<") + std::to_string(tok.CurrentNumber) + " ($" +
             HexLong(static_cast<uint32_t>(tok.CurrentNumber)) + ")> ";
      break;
    default:
      if (number == 201 && src.CurrentFrame)
        text = "<" + src.CurrentFrame->Name + "> ";
      else if ((number == 250 || number == 251 || number == 252) && diag.ReportFileName)
        text = "<" + *diag.ReportFileName + "> ";
      break;
  }
  std::string message;
  if (LookupMessageText(MessageFilePath(), number, message)) text += message;
  return text;
}

}  // namespace

std::string ProgramDirectory() {
  const std::string& path = ProgramPath();
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) cut = path.find(':');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void ReportAt(uint8_t fileNumber, uint32_t lineCount, int16_t number, bool storedPlace) {
  const std::string* name = nullptr;
  if (fileNumber == 0 && src.CurrentFrame)
    name = &src.CurrentFrame->Name;
  else if (fileNumber != 0)
    name = FileNameOf(fileNumber);
  if (number >= 100)
    ++run.ErrorCount;
  else
    ++run.WarningCount;
  if (number < 0) InternalErrorStop(number);
  uint32_t line = 0;
  if (lineCount != 0 || storedPlace)
    line = lineCount + 1;
  else if (src.CurrentFrame)
    line = src.CurrentFrame->LinesRead + 1;

  std::string prefix = number >= 100 ? "* Error " : "Warning ";
  prefix += std::to_string(number);
  if (name) prefix += " at " + *name + "(" + std::to_string(line) + "), ";
  std::string text = prefix + MessageText(number);
  ConReturn();
  ClearToEndOfLine();
  Con(text + "\n");
  if ((run.RunFlags & ErrorFileWanted) && diag.ErrorFile) {
    // The message file is read once per stream, as each line is written.
    std::string copy = prefix + MessageText(number) + "\r\n";
    // The run goes on after a failed write; the exit handler then removes
    // the incomplete file and says so.
    if (fwrite(copy.data(), 1, copy.size(), diag.ErrorFile) != copy.size() ||
        fflush(diag.ErrorFile) != 0)
      diag.ErrorFileFailed = true;
    clearerr(diag.ErrorFile);
  }
  if (number > 200) {
    Con("*** Fatal error");
    run.RunFlags &= ~RunActive;
    EndRun(7);
  }
  FullRedraw();
  diag.ReportSubject = TokNothing;
}

void InternalErrorStop(int16_t number) {
  --run.WarningCount;
  ++run.ErrorCount;
  Out("\n*** Internal error No: " + std::to_string(number) + "\n\n");
  Out("This error shoud not arise.\nPlease preserve your source and\ncontact Pelorin.\n");
  run.RunFlags &= ~RunActive;
  EndRun(7);
}

void StopNotImplemented(std::string_view text) {
  std::string block = "\n******* Unimplemented ";
  if (const SourceFrame* f = src.CurrentFrame)
    block += "(file: " + f->Name + ", line: " + std::to_string(f->LinesRead) + ") ";
  block += "*******\n";
  block.append(text);
  block += "\n\n";
  Out(block);
  run.RunFlags &= ~RunActive;
  ++run.ErrorCount;
  EndRun(7);
}

}  // namespace mc6800
