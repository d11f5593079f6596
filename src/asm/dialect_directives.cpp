// The directives of the other assemblers' dialects: crasm's OUTPUT, CODE,
// DUMMY, ASC, ALIGN and FAIL, equates that may be defined again, TASM's word
// order, .FILL and .MODULE, and as02's segments.
#include <string>

#include "asm/directives_impl.h"
#include "asm/emit.h"
#include "asm/encode.h"
#include "asm/expr.h"
#include "asm/labels.h"
#include "asm/syntax.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

void SetOutputForm(PassState&) {
  const bool hex = TokenIsName("HEX");
  if (!hex && !TokenIsName("SCODE")) {
    Report(Msg::BadOutputForm);
    return;
  }
  NextToken();
  // An output form given by an option stands; of the source's own the last
  // one counts.
  AddressOutputState& s = addressOutputs;
  if (!s.formFromSource && (s.forms[FormSRecords].wanted || s.forms[FormIntelHex].wanted)) return;
  s.formFromSource = true;
  s.forms[FormSRecords].wanted = !hex;
  s.forms[FormIntelHex].wanted = hex;
}

void NewLocalScope(PassState& ps) {
  src.CurrentFrame->LocalScope = ++ps.LocalScopes;
}

void SetDummy(PassState& ps, bool dummy) {
  NewLocalScope(ps);
  if (dummy == ps.Dummy) return;
  if (dummy && (run.RunFlags & InSection)) return;  // a SECTION writes nothing already
  ps.Dummy = dummy;
  if (dummy) {
    run.RunFlags |= InSection;
  } else {
    run.RunFlags &= ~InSection;
    BeginRegion(ps.Location.Address);
  }
}

void SwitchSegment(PassState& ps, uint8_t segment) {
  if (segment == ps.Segment) return;
  ps.SegmentLocations[ps.Segment] = ps.Location;
  ps.Location = ps.SegmentLocations[segment];
  ps.Segment = segment;
  // The bss segment only counts addresses.
  constexpr uint8_t kBss = 2;
  if (segment == kBss) {
    run.RunFlags |= InSection;
  } else {
    run.RunFlags &= ~InSection;
    BeginRegion(ps.Location.Address);
  }
}

void EndDialectParts(PassState& ps) {
  // A source may end in a DUMMY part or the bss segment.
  if (ps.Dummy || ps.Segment == 2) run.RunFlags &= ~InSection;
}

void EmitText(PassState& ps) {
  for (;;) {
    if (tok.TokenCode != TokDoubleQuote && tok.TokenCode != TokApostrophe) {
      Report(Msg::BadOperand);
      return;
    }
    std::string text;
    ReadString(text, true);
    if (ps.Location.Address + static_cast<int64_t>(text.size()) > 65536) {
      Report(Msg::DataPastEnd);
    } else {
      for (char c : text) EmitByte(static_cast<uint8_t>(c));
    }
    NextToken();
    if (tok.TokenCode != TokComma) return;
    NextToken();
  }
}

void AlignLocation(PassState& ps) {
  uint32_t step = 2;
  bool odd = false;
  if (TokenIsName("EVEN")) {
    NextToken();
  } else if (TokenIsName("ODD")) {
    odd = true;
    NextToken();
  } else if (tok.TokenCode > TokComment) {
    EvaluateExpression(false);
    const ExprValue& v = expr.ExprResult;
    if (v.code != ValNumber || v.number < 1 || v.number > 0x8000) {
      Report(Msg::BadAlign);
      return;
    }
    step = static_cast<uint32_t>(v.number);
  }
  uint32_t address = ps.Location.Address;
  uint32_t padding = (step - address % step) % step;
  if (odd) padding = address % 2 == 0 ? 1 : 0;
  if (address + padding > 65536) {
    Report(Msg::DataPastEnd);
    return;
  }
  while (padding-- > 0) EmitByte(0);
}

void FailDirective(PassState&) {
  std::string text = ReadRestOfLine();
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  Report(Msg::FailDirective, Subject::Name(text));
  tok.TokenCode = TokComment;
}

void RedefineEquate(PassState& ps) {
  if (ps.PendingLabelWords == 0) {
    EvaluateExpression(false);
    Report(Msg::EquateWithoutLabel);
    return;
  }
  SymbolValue* found = FindSymbol(ps.PendingLabelWords, ps.PendingLabel);
  if (!found || IsPendingKind(found->kind) || found->kind == KindDefine) {
    DefineEquate(ps);
    return;
  }
  // Only an equate's name takes a new value, and not one used before it was
  // first defined: what used it then has the first value.
  if (!(found->flags & FlagEquate) || (found->flags & FlagUsedEarly)) {
    EvaluateExpression(false);
    ReportRedefined(ps);
    return;
  }
  // A name with a value already takes the new one; what used the old value
  // keeps it.
  EvaluateExpression(false);
  const ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) return;
  if (v.code != ValNumber) {
    Report(Msg::RedefinedNeedsValue, Subject::Name(std::string_view(ps.labelText, ps.labelLength)));
    return;
  }
  const uint8_t flags =
      found->flags | (ExpressionUsedEarly(activeSyntax->directHigh) ? FlagUsedEarly : 0);
  const int32_t n = v.number;
  if (n >= 0 && n <= 65535) {
    found->kind = KindWord;
    found->word = static_cast<uint16_t>(n);
  } else if (n >= -65536 && n <= -1) {
    found->kind = KindNegWord;
    found->word = static_cast<uint16_t>(n & 0xFFFF);
  } else {
    found->kind = KindLong;
    found->longValue = n;
  }
  found->flags = flags;
}

void FillBytes(PassState& ps) {
  EvaluateExpression(false);
  const ExprValue& count = expr.ExprResult;
  if (count.code == ValUndefined) return;
  if (count.code != ValNumber || count.number < 0) {
    Report(Msg::BadRepeat);
    return;
  }
  const int32_t n = count.number;
  int32_t value = 0xFF;
  if (tok.TokenCode == TokComma) {
    NextToken();
    EvaluateExpression(false);
    if (expr.ExprResult.code != ValNumber) {
      if (expr.ExprResult.code != ValUndefined) Report(Msg::BadRepeat);
      return;
    }
    value = expr.ExprResult.number;
  }
  if (ps.Location.Address + static_cast<int64_t>(n) > 65536) {
    Report(Msg::DataPastEnd);
    return;
  }
  expr.ExprResult = ExprValue{};
  expr.ExprResult.code = ValNumber;
  expr.ExprResult.number = value;
  EmitByteOperand(ps, Msg::ByteRange, n);
}

}  // namespace mc6800

namespace mc6800 {

void SumOfRange(PassState& ps) {
  NoteUnplacedCode(ps);
  EvaluateExpression(false);
  const ExprValue& v = expr.ExprResult;
  if (v.code != ValNumber) {
    if (v.code != ValUndefined) Report(Msg::CheckUnknown);
    return;
  }
  if (!ListingPassRunning() && !(run.RunFlags & InSection))
    QueueRangeSum({run.CodeByteCount, static_cast<uint16_t>(v.number), ps.Location.Address});
  EmitByte(0);
}

}  // namespace mc6800
