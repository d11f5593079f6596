// DB, LSB, MSB, DW, DWP, DWN, DD, DDP, DDN, FCB, FCC, DS and CHECKSUM.
#include "asm/directives_impl.h"
#include "asm/emit.h"
#include "asm/encode.h"
#include "asm/expr.h"
#include "asm/labels.h"
#include "asm/syntax.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

namespace {

// A repeat count in "[" "]"; the item value read before it is kept.
int32_t ReadRepeatCount() {
  ExprValue saved = expr.ExprResult;
  expr.ExprResult = ExprValue{};
  NextToken();
  EvaluateExpression(false);
  int32_t count = 1;
  if (expr.ExprResult.code == ValNumber && expr.ExprResult.number >= 0)
    count = expr.ExprResult.number;
  else
    Report(Msg::BadRepeat);
  if (tok.TokenCode == TokRightBracket)
    NextToken();
  else
    Report(Msg::MissingBracket);
  DiscardValue(expr.ExprResult);
  expr.ExprResult = saved;
  return count;
}

uint32_t SwapWord(uint32_t v) {
  return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
}

uint32_t SwapLong(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

void EmitItem(PassState& ps, ItemForm form, int32_t count) {
  ExprValue& v = expr.ExprResult;
  switch (v.code) {
    case ValUndefined:
      return;
    case ValUnresolved:
      switch (form) {
        case FormByte:
          EmitByteOperand(ps, Msg::ByteRange, count);
          return;
        case FormLowByte:
          EmitByteOperand(ps, 0, count);
          return;
        case FormHighByte:
          HighByteOfWaiting();
          EmitByteOperand(ps, 0, count);
          return;
        case FormWord:
          EmitWordOperand(ps, Msg::WordRange, count);
          return;
        case FormWordSwapped:
          EmitWordOperand(ps, 0, count, true);
          return;
        case FormLong:
          EmitLongOperand(ps, count);
          return;
        default:
          EmitLongOperand(ps, count, true);
          return;
      }
    case ValNumber:
      switch (form) {
        case FormByte:
          EmitByteOperand(ps, Msg::ByteRange, count);
          return;
        case FormLowByte:
          EmitByteOperand(ps, 0, count);
          return;
        case FormHighByte:
          v.number = (v.number >> 8) & 0xFF;
          EmitByteOperand(ps, 0, count);
          return;
        case FormWord:
          EmitWordOperand(ps, Msg::WordRange, count);
          return;
        case FormWordSwapped:
          v.number = static_cast<int32_t>(SwapWord(static_cast<uint32_t>(v.number)));
          EmitWordOperand(ps, 0, count);
          return;
        case FormLong:
          EmitLongOperand(ps, count);
          return;
        default:
          v.number = static_cast<int32_t>(SwapLong(static_cast<uint32_t>(v.number)));
          EmitLongOperand(ps, count);
          return;
      }
    case ValString: {
      const std::string& text = *v.string;
      if (ps.Location.Address + static_cast<int64_t>(text.size()) * count > 65536) {
        Report(Msg::DataPastEnd);
      } else {
        for (int32_t i = 0; i < count; ++i)
          for (char c : text) EmitByte(static_cast<uint8_t>(c));
      }
      DiscardValue(v);
      v = ExprValue{};
      return;
    }
    default:
      Report(Msg::BadDataValue);
  }
}

}  // namespace

void EmitDataList(PassState& ps, ItemForm form, int size, bool emptyItems) {
  NoteUnplacedCode(ps);
  for (;;) {
    if (emptyItems && tok.TokenCode == TokComma) {
      // An empty item: a zero byte.
      if (ps.Location.Address + static_cast<int64_t>(size) > 65536) Report(Msg::DataPastEnd);
      EmitByte(0);
      NextToken();
      continue;
    }
    int32_t count = 1;
    bool countFirst = false;
    if (tok.TokenCode == TokLeftBracket) {
      count = ReadRepeatCount();
      countFirst = true;
    }
    EvaluateExpression(form == FormByte || form == FormLowByte);
    if (tok.TokenCode == TokLeftBracket) {
      count = ReadRepeatCount();
      if (countFirst) Report(Msg::DoubleRepeat);
    }
    // An item that runs past the end of the address space only moves the
    // location on (wrapping): its bytes are not written, or a wrong repeat
    // count would fill the disk.
    const int64_t bytes = static_cast<int64_t>(size) * count;
    if (ps.Location.Address + bytes > 65536) {
      Report(Msg::DataPastEnd);
      ps.Location.Address = static_cast<uint16_t>(ps.Location.Address + bytes);
    } else {
      EmitItem(ps, form, count);
    }
    if (tok.TokenCode != TokComma) return;
    NextToken();
  }
}

// FCC: the text between two delimiters (any byte but a blank), kept as it
// stands, blanks included; or, when the operand begins with digits and a
// comma, that many characters after the comma. The rest of the line is
// comment.
void EmitCharacters(PassState& ps) {
  NoteUnplacedCode(ps);
  SkipToName();
  std::string text;
  bool whole;
  int count = 0;
  bool counted = false;
  if (ReadCountPrefix(count)) {
    counted = true;
    whole = ReadCountedText(count, text);
  } else {
    const uint8_t delimiter = CurrentByte();
    if (IsLineEnd(delimiter) || delimiter == kEndOfFileMark) {
      Report(Msg::BadOperand);
      tok.TokenCode = TokComment;
      return;
    }
    SkipByte();
    whole = ReadDelimitedText(delimiter, text);
  }
  if (!whole) Report(counted ? Msg::BadOperand : Msg::UnclosedString);
  if (ps.Location.Address + static_cast<int64_t>(text.size()) > 65536) {
    Report(Msg::DataPastEnd);
  } else {
    for (char c : text) EmitByte(static_cast<uint8_t>(c));
  }
  tok.TokenCode = TokComment;
}

void ReserveStorage(PassState& ps) {
  NoteUnplacedCode(ps);
  EvaluateExpression(false);
  if (expr.ExprResult.code == ValUndefined) return;
  if (expr.ExprResult.code != ValNumber) {
    Report(Msg::ReserveUnknown);
    return;
  }
  int32_t count = expr.ExprResult.number;
  if (count < 0 || count > 65536) {
    Report(Msg::BadReserve);
    return;
  }
  if (ListingPassRunning()) {
    // Only the size counts here; the listing shows the count and the first
    // reserved byte from the code file. The fill value is not read.
    if (ps.Location.Address + static_cast<int64_t>(count) > 65536) {
      Report(Msg::BadReserve);
      return;
    }
    EmitByteOperand(ps, 0, count);
    if (!(run.RunFlags & InSection)) ps.LineKind = KindReserve;
    tok.TokenCode = TokComment;
    return;
  }
  bool bracket = false;
  if (tok.TokenCode == TokLeftBracket || tok.TokenCode == TokComma) {
    bracket = tok.TokenCode == TokLeftBracket;
    NextToken();
    EvaluateExpression(false);
  } else {
    expr.ExprResult = ExprValue{};
    expr.ExprResult.code = ValNumber;
  }
  if (bracket) {
    if (tok.TokenCode == TokRightBracket)
      NextToken();
    else
      Report(Msg::MissingBracket);
  }
  if (expr.ExprResult.code == ValUndefined) return;
  // A fill value that waits for a name is patched in when it is defined.
  if (expr.ExprResult.code != ValNumber && expr.ExprResult.code != ValUnresolved) {
    Report(Msg::FillUnknown);
    return;
  }
  if (ps.Location.Address + static_cast<int64_t>(count) > 65536) {
    Report(Msg::BadReserve);
    return;
  }
  if (activeSyntax->storageIsData) {
    EmitByteOperand(ps, Msg::ByteRange, count);
    return;
  }
  ps.LineIsGap = true;
  EndRegionForGap();
  EmitByteOperand(ps, Msg::ByteRange, count);
  BeginRegion(ps.Location.Address);
}

void MarkChecksum(PassState& ps) {
  if (ListingPassRunning()) {
    EmitByte(0);
    return;
  }
  // Inside a SECTION no byte is written, so the checksum has no place there:
  // the directive is refused.
  if (run.RunFlags & InSection) {
    Report(Msg::BadChecksum);
    return;
  }
  if (!(run.RunFlags & (FormCmd | FormBin)) || ps.ChecksumPosition >= 0) Report(Msg::BadChecksum);
  ps.ChecksumPosition = run.CodeByteCount;
  EmitByte(0);
}

}  // namespace mc6800
