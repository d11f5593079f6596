// Conditions of IFDEF and IFNDEF (names in the define table joined by '&',
// '|', '!' and parentheses) and of IF (an expression).
#include "asm/directives_impl.h"
#include "asm/expr.h"
#include "asm/syntax.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

namespace {

bool Condition(int depth);

// Factor: a name, "!" Factor, or "(" Condition ")"; anything else is false
// and is not consumed.
bool Factor(int depth) {
  if (depth > kMaxExpressionDepth) Report(Msg::ExpressionTooDeep);
  if (tok.TokenCode == TokIdentifier) {
    bool defined = FindInTable(tok.PackedLength, tok.Packed, symbols.DefineTable) != nullptr;
    NextToken();
    return defined;
  }
  if (tok.TokenCode == TokBang) {
    NextToken();
    return !Factor(depth + 1);
  }
  if (tok.TokenCode == TokLeftParen) {
    NextToken();
    bool value = Condition(depth + 1);
    if (tok.TokenCode == TokRightParen)
      NextToken();
    else
      Report(Msg::MissingParen);
    return value;
  }
  return false;
}

// Term: Factor { "|" Factor }; every operand is read, whatever the value.
bool Term(int depth) {
  bool value = Factor(depth);
  while (tok.TokenCode == TokBar) {
    NextToken();
    bool next = Factor(depth);
    value = value || next;
  }
  return value;
}

// Condition: Term { "&" Term }.
bool Condition(int depth) {
  bool value = Term(depth);
  while (tok.TokenCode == TokAmpersand) {
    NextToken();
    bool next = Term(depth);
    value = value && next;
  }
  return value;
}

}  // namespace

bool DefinedCondition() {
  return Condition(0);
}

bool IfCondition() {
  // as02 took a name it did not know (yet) as 0, which is said.
  expr.unknownIsZero = activeSyntax->unknownIfIsFalse;
  expr.tookZero = false;
  EvaluateExpression(false);
  expr.unknownIsZero = false;
  if (expr.tookZero) Report(Msg::IfTakenZero);
  if (expr.ExprResult.code != ValNumber) Report(Msg::IfNotConstant);
  return expr.ExprResult.number != 0;
}

}  // namespace mc6800
