#include "asm/include_directive.h"

#include "asm/pass_state.h"
#include "asm/syntax.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

void IncludeSource() {
  SkipToName();
  if (tok.TokenCode == TokEndOfInput) Report(Msg::IncludeWithoutName);
  // A name missing or a file that cannot be opened is reported at the INCLUDE
  // line, at its name.
  const Place at = CurrentPlace();
  std::string name;
  const uint8_t quote = CurrentByte();
  if (quote == '"' || quote == '\'') {
    // A quoted name: the quotes are not part of it, and it may hold blanks.
    SkipByte();
    if (!ReadDelimitedText(quote, name)) Report(Msg::UnclosedString);
  } else if (activeSyntax->includeNameToComment) {
    name = ReadRestOfLine();
    name = name.substr(0, name.find(';'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  } else {
    name = ReadFileName();
  }
  BeginOperandField();  // where the operand ends at a blank, the rest is comment
  NextToken();
  if (tok.TokenCode > TokComment) Report(Msg::ExtraText);
  FinishLine();
  // The INCLUDE line is listed before the lines of the file it opens.
  if (pass.LineDone) pass.LineDone();
  if (name.empty()) ReportAt(at, Msg::IncludeWithoutName);
  OpenSourceFile(name, run.IncludePathList, &at);
}

}  // namespace mc6800
