#include "asm/assembly_pass.h"

#include <string>

#include "asm/include_directive.h"
#include "source/directives.h"
#include "source/keywords.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

namespace {

// Reads the rest of the statement token by token, strings included.
void SkipStatement() {
  std::string text;
  while (tok.TokenCode > TokComment) {
    if (tok.TokenCode == TokDoubleQuote || tok.TokenCode == TokApostrophe) ReadString(text);
    NextToken();
  }
}

}  // namespace

void AssemblyPass() {
  while (tok.TokenCode != TokEndOfInput) {
    if (tok.TokenCode == TokIdentifier) {
      NextToken();
      if (tok.TokenCode == TokColon) NextToken();
    } else if (tok.TokenCode == TokNoLabel || tok.TokenCode == TokDot) {
      NextToken();
    }
    if (tok.TokenCode == TokIdentifier) {
      ClassifyWord();
      if (tok.TokenCode == TokDirective && kw.DirectiveNumber == DirInclude) IncludeSource();
    }
    SkipStatement();
    FinishLine();
    StartLine();
  }
}

}  // namespace mc6800
