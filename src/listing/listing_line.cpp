/*
 * Builds the listing rows for one source line and appends them to the listing's output buffer.
 * WriteListingLine sets up the depth marks and line number, then lets Step fill a fixed-width
 * CodeField until the line's bytes or the columns run out. The bytes come from the code file
 * through NextCodeByte, in step with the source being assembled again. ListedPosition, shared with
 * the reader, must therefore reach CodeByteCount before the next source line, whether or not this
 * one is shown.
 */
#include "listing/listing_line.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "asm/expr.h"
#include "asm/pass_state.h"
#include "core/run_state.h"
#include "core/text_format.h"
#include "listing/listing_pass.h"
#include "source/source_report.h"
#include "source/source_stack.h"

namespace mc6800 {

namespace {

void AppendHexWord(std::string& line, uint32_t value) {
  const char digits[4] = {kHexDigits[(value >> 12) & 15], kHexDigits[(value >> 8) & 15],
                          kHexDigits[(value >> 4) & 15], kHexDigits[value & 15]};
  line.append(digits, 4);
}

// The 17 columns between the address and the line number; column 17 always
// stays blank.
class CodeField {
 public:
  CodeField() { std::memset(text_, ' ', sizeof text_); }
  int column() const { return column_; }
  bool full() const { return column_ >= 17; }
  void MarkFull() { column_ = 17; }

  // Text that does not fit is left out whole and the field counts as full. At column 1 there is
  // room for 16 characters.
  void Text(std::string_view t) {
    if (column_ + static_cast<int>(t.size()) > 17) {
      column_ = 17;
      return;
    }
    std::memcpy(text_ + column_ - 1, t.data(), t.size());
    column_ += static_cast<int>(t.size());
  }

  void Blanks(int n) { column_ = std::min(18, column_ + n); }

  void Byte(uint8_t b) {
    if (column_ > 15) {
      column_ = 17;
      return;
    }
    text_[column_ - 1] = kHexDigits[b >> 4];
    text_[column_] = kHexDigits[b & 15];
    column_ += 2;
  }

  // A group of n code bytes of the line and one blank after it.
  void Group(int n) {
    // The room is checked before a byte is read, so a group that does not fit stays unread for the
    // next row. Groups of two start at columns 1, 6 and 11, which makes six bytes a row. The
    // caller must have n bytes left; BytesLeft looks for only one.
    if (column_ > 16 - 2 * n) {
      column_ = 17;
      return;
    }
    for (int i = 0; i < n; ++i) Byte(NextCodeByte());
    column_ += 1;
  }

  void AppendTo(std::string& line) const { line.append(text_, sizeof text_); }

 private:
  char text_[17];
  int column_ = 1;
};

// CodeByteCount grows as the line is assembled, so the difference is what this line produced and
// the listing has not yet read.
bool BytesLeft() {
  return listing.ListedPosition < run.CodeByteCount;
}

void SkipRest() {
  SkipCodeBytes(run.CodeByteCount - listing.ListedPosition);
}

// "(" the value right-aligned in six columns, " = $", four hex digits, ")":
// written into a buffer, as most lines of a large listing are EQU lines.
std::string_view ValueText(int32_t value, char (&buf)[16]) {
  // The value must take at most six characters, which the range test in ValueForm ensures; the
  // result then fills buf exactly. 4096 gives "(  4096 = $1000)".
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int length = static_cast<int>(end - digits);
  int at = 0;
  buf[at++] = '(';
  for (int pad = 6 - length; pad > 0; --pad) buf[at++] = ' ';
  std::memcpy(buf + at, digits, static_cast<size_t>(length));
  at += length;
  std::memcpy(buf + at, " = $", 4);
  at += 4;
  const uint32_t word = static_cast<uint32_t>(value) & 0xFFFF;
  for (int shift = 12; shift >= 0; shift -= 4) buf[at++] = kHexDigits[(word >> shift) & 15];
  buf[at++] = ')';
  return std::string_view(buf, static_cast<size_t>(at));
}

void ValueForm(CodeField& field) {
  const ExprValue& v = expr.ExprResult;
  if (v.code == ValNumber && v.number >= -32768 && v.number <= 65535) {
    char buf[16];
    field.Text(ValueText(v.number, buf));
  } else if (v.code == ValNumber) {
    field.Text("     ($" + HexLong(static_cast<uint32_t>(v.number)) + ")");
  } else if (v.code == ValUnresolved) {
    field.Text("            (__)");
  } else {
    StopNotImplemented("list equ");
  }
}

// Shows the count and only the first reserved byte, or "__" when there is none: a count of 4
// begins "4=$0004[". The other bytes are skipped, not listed.
void ReserveForm(CodeField& field) {
  int32_t count = expr.ExprResult.number;
  field.Text(std::to_string(count) + "=$" + HexWord(static_cast<uint32_t>(count)) + "[");
  if (count != 0 && BytesLeft())
    field.Byte(NextCodeByte());
  else
    field.Text("__");
  field.Text("]");
  SkipRest();
}

void BranchForm(CodeField& field) {
  field.Group(1);
  uint8_t displacement = 0;
  if (BytesLeft()) {
    displacement = NextCodeByte();
    field.Byte(displacement);
    field.Blanks(1);
  }
  // The displacement is signed and counts from the end of the two-byte instruction. At $0100 the
  // byte $FE is -2, so the target is $0100 + 2 - 2 = $0100.
  int d = displacement >= 0x80 ? displacement - 256 : displacement;
  field.Blanks(4);
  const uint32_t target = static_cast<uint32_t>(pass.LineStartLocation.Address + 2 + d) & 0xFFFF;
  const char text[6] = {'(',
                        kHexDigits[(target >> 12) & 15],
                        kHexDigits[(target >> 8) & 15],
                        kHexDigits[(target >> 4) & 15],
                        kHexDigits[target & 15],
                        ')'};
  field.Text(std::string_view(text, 6));
  SkipRest();
}

// One step of the code field: `kind` says how the bytes of the line are
// shown, and changes as the line goes on.
void Step(CodeField& field, uint8_t& kind) {
  switch (kind) {
    case KindNone:
      SkipRest();
      break;
    case KindValue:
      ValueForm(field);
      break;
    case KindReserve:
      ReserveForm(field);
      kind = KindNone;
      break;
    case KindBytes1:
    case KindBytes2:
    case KindBytes4:
      if (BytesLeft())
        field.Group(kind == KindBytes1 ? 1 : kind == KindBytes2 ? 2 : 4);
      else
        field.MarkFull();
      break;
    case KindBranch:
      BranchForm(field);
      kind = KindNone;
      break;
    // Writes nothing itself; the loop in WriteListingLine calls again while bytes are left and
    // then shows them one by one.
    case KindShortInstruction:
      kind = KindBytes1;
      break;
    // The first byte stands alone and the rest follow in pairs, so a three-byte instruction shows
    // its operand as one word.
    case KindLongInstruction:
      if (BytesLeft()) field.Group(1);
      kind = KindBytes2;
      break;
  }
}

}  // namespace

void DepthMarks(unsigned depth, char marks[3]) {
  // Depth 2 gives ">> ". From 4 on the number is written over the marks: 4 gives ">4>" and 12
  // gives "12>".
  for (unsigned i = 0; i < 3; ++i) marks[i] = i < depth ? '>' : ' ';
  if (depth >= 4) {
    std::string digits = std::to_string(depth);
    if (digits.size() == 1)
      marks[1] = digits[0];
    else
      for (size_t i = 0; i < digits.size() && i < 3; ++i) marks[i] = digits[i];
  }
}

void WriteListingLine() {
  std::string& text = listing.ListingLineText;
  // ListDirectiveLine lets one line through while the listing is off. A hidden line must still
  // skip its bytes, or they would appear under the next line shown.
  if (src.LineDepthShown == 255 || !(run.ListFlags & (ListingOn | ListDirectiveLine))) {
    SkipRest();
    text.clear();
    return;
  }
  size_t end = text.find_last_not_of("\t\n\r\x1a ", std::string::npos, 5);
  text.resize(end == std::string::npos ? 0 : end + 1);
  char marks[3];
  DepthMarks(src.LineDepthShown, marks);
  // A line of an expansion has a '+' as its last mark.
  const SourceFrame* frame = src.CurrentFrame;
  if (frame && frame->Expansion && src.LineDepthShown >= 1 && src.LineDepthShown <= 3)
    marks[src.LineDepthShown - 1] = '+';
  // The line number and a blank, right-aligned in six columns on the first
  // line only.
  char number[16];
  int numberLength =
      static_cast<int>(std::to_chars(number, number + 15, src.LineNumberShown).ptr - number);
  number[numberLength++] = ' ';
  // Rows after the first show the address of their own first byte: with six bytes on the row at
  // $0200, the next one starts at $0206.
  const uint32_t first = listing.ListedPosition;
  uint8_t kind = pass.LineKind;
  // The line is built where the listing's text waits to be written.
  std::string& line = listing.out;
  for (;;) {
    line.append(marks, 3);
    AppendHexWord(line, pass.LineStartLocation.Address + (listing.ListedPosition - first));
    line.append(": ", 2);
    CodeField field;
    do {
      Step(field, kind);
    } while (BytesLeft() && !field.full());
    field.AppendTo(line);
    if (numberLength < 6) line.append(static_cast<size_t>(6 - numberLength), ' ');
    line.append(number, static_cast<size_t>(numberLength));
    line += text;
    line.append("\r\n", 2);
    // May write out and empty the buffer that line refers to, so it is called only when a row is
    // complete.
    ListingTextAppended();
    text.clear();
    numberLength = 0;
    // Without NoTruncation one row is all a line gets, and the SkipRest below passes over the
    // bytes not shown.
    if (!(run.ListFlags & NoTruncation) || !BytesLeft()) break;
  }
  run.ListFlags &= ~ListDirectiveLine;
  SkipRest();
  text.clear();
}

}  // namespace mc6800
