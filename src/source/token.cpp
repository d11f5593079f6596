#include "source/token.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/limits.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"

namespace mc6800 {

TokenState tok;

// "!" to "/"; "$" and "%" begin numbers and never use their entries.
constexpr int8_t kPunctTokenTable[15] = {
    TokBang,      TokDoubleQuote, TokHash,      TokNothing,    TokNothing,
    TokAmpersand, TokApostrophe,  TokLeftParen, TokRightParen, TokStar,
    TokPlus,      TokComma,       TokMinus,     TokDot,        TokSlash,
};

namespace {

uint8_t* Buffer() {
  return src.SourceBuffer;
}
bool AtEndOfFile() {
  return run.RunFlags & SourceAtEnd;
}

bool IsDigitRunByte(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '_';
}

// Refills the window and keeps an index relative to the token's start.
void RefillKeeping(int& index) {
  int rel = index - scan.TokenStart;
  RefillBuffer();
  index = scan.TokenStart + rel;
}

// The value of a digit in any radix up to 36, letters in either case; a
// byte that is no digit gives a value no radix accepts.
inline int DigitValue(uint8_t c) {
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
  int d = c - 48;
  if (d > 9) d -= 7;
  return d;
}

void ConvertDigits(int from, int to, int radix) {
  uint64_t value = 0;
  bool tooLarge = false;
  const uint8_t* buf = Buffer();
  for (int i = from; i < to; ++i) {
    uint8_t c = buf[i];
    if (c == '_') continue;
    int d = DigitValue(c);
    if (d < 0 || d >= radix) {
      Report(Msg::BadNumber);
      continue;
    }
    value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
    // Cut to 32 bits it would be another number: that is said once.
    if (value > 0xFFFFFFFFu) {
      tooLarge = true;
      value &= 0xFFFFFFFFu;
    }
  }
  if (tooLarge && tok.Rules->wideNumberError) Report(Msg::NumberTooLarge);
  tok.CurrentNumber = static_cast<int32_t>(value);
  tok.CurrentReal = static_cast<float>(tok.CurrentNumber);
}

struct RealText {
  int length;  // bytes parsed, blanks included
  bool reachedFill;
  bool ok;
  float value;
};

RealText ParseRealText(int from) {
  const uint8_t* buf = Buffer();
  int i = from;
  auto digits = [&] {
    while (i < scan.Fill && ((buf[i] >= '0' && buf[i] <= '9') || buf[i] == '_')) ++i;
  };
  while (i < scan.Fill && buf[i] == ' ') ++i;
  int textStart = i;
  digits();
  if (i < scan.Fill && buf[i] == '.') {
    ++i;
    digits();
  }
  if (i < scan.Fill && (buf[i] == 'E' || buf[i] == 'e')) {
    ++i;
    if (i < scan.Fill && buf[i] == '_') ++i;
    if (i < scan.Fill && (buf[i] == '+' || buf[i] == '-')) ++i;
    digits();
  }
  RealText r{i - from, i >= scan.Fill, false, 0.0f};
  if (i == textStart) return r;
  char text[SourceBufferSize + 1];
  int n = 0;
  for (int j = textStart; j < i; ++j)
    if (buf[j] != '_') text[n++] = static_cast<char>(buf[j]);
  text[n] = 0;
  char* end = nullptr;
  r.value = std::strtof(text, &end);
  r.ok = n > 0 && end == text + n && std::isfinite(r.value);
  return r;
}

// The end of the run of bytes `in` accepts from `from` on, the window
// refilled (keeping the token) while the run reaches its fill.
template <typename In>
int RunEnd(int from, In in) {
  int q = from;
  for (;;) {
    while (q < scan.Fill && in(Buffer()[q])) ++q;
    if (q < scan.Fill || AtEndOfFile()) return q;
    RefillKeeping(q);
  }
}

// The digits from `from` to `to` are all of the radix.
bool AllDigitsOf(int from, int to, int radix) {
  const uint8_t* buf = Buffer();
  if (from >= to) return false;
  for (int i = from; i < to; ++i) {
    uint8_t c = buf[i];
    if (c == '_') continue;
    int d = DigitValue(c);
    if (d < 0 || d >= radix) return false;
  }
  return true;
}

// The number forms of the other dialects' rules after a digit run that ends
// at q (no H after it): an octal letter after it, a radix letter at its
// end, or base#digits. False when none applies.
bool ReadDialectNumber(int q) {
  const LexicalRules& rules = *tok.Rules;
  const uint8_t* buf = Buffer();
  const int start = scan.TokenStart;
  const uint8_t after = q < scan.Fill ? buf[q] : 0;
  if (rules.radixSuffixes) {
    if (after == 'Q' || after == 'q' || after == 'O' || after == 'o') {
      scan.Pos = q + 1;
      ConvertDigits(start, q, 8);
      return true;
    }
    const uint8_t last = buf[q - 1] & ~0x20;
    if ((last == 'B' && AllDigitsOf(start, q - 1, 2)) ||
        (last == 'D' && AllDigitsOf(start, q - 1, 10))) {
      scan.Pos = q;
      ConvertDigits(start, q - 1, last == 'B' ? 2 : 10);
      return true;
    }
  }
  if (rules.radixHash && after == '#' && AllDigitsOf(start, q, 10)) {
    ConvertDigits(start, q, 10);
    const int base = tok.CurrentNumber;
    const int hash = q - start;  // the window may move: kept from the start
    const int end =
        RunEnd(q + 1, [](uint8_t c) { return (kSourceTables.classOf[c] & ClassWordACont) != 0; });
    q = scan.TokenStart + hash;
    scan.Pos = end;
    if (base < 2 || base > 16 || end == q + 1) {
      Report(Msg::BadNumber);
      tok.CurrentNumber = 0;
    } else {
      ConvertDigits(q + 1, end, base);
    }
    return true;
  }
  return false;
}

void ReadNumber(uint8_t c) {
  run.RunFlags |= NumberTooBig;
  tok.CurrentNumber = 0;
  tok.CurrentReal = 0;
  tok.TokenCode = TokNumber;
  const LexicalRules& rules = *tok.Rules;
  if (c == '%' && rules.percentOperator && tok.OperatorPosition) {
    run.RunFlags &= ~NumberTooBig;
    tok.TokenCode = TokPercent;
    return;
  }
  int radix = 0;
  bool prefix = false;
  if (c == '0' && rules.binaryPrefix) {
    // Only what decides is read ahead, as for 0x: the window moves no
    // sooner than the shortcut's reading would move it.
    auto refill = [] {
      int p = scan.Pos;
      RefillKeeping(p);
      scan.Pos = p;
    };
    if (scan.Pos >= scan.Fill && !AtEndOfFile()) refill();
    const uint8_t b = Buffer()[scan.TokenStart + 1];
    if (b == 'b' || b == 'B') {
      if (scan.TokenStart + 2 >= scan.Fill && !AtEndOfFile()) refill();
      const uint8_t digit =
          scan.TokenStart + 2 < scan.Fill ? Buffer()[scan.TokenStart + 2] : uint8_t{0};
      // "0b101" is binary, but "0B1H" hexadecimal: its H suffix wins.
      const int end = RunEnd(scan.TokenStart + 1, IsDigitRunByte);
      const uint8_t* now = Buffer();
      const bool hexSuffix = end < scan.Fill && (now[end] == 'H' || now[end] == 'h');
      if ((digit == '0' || digit == '1') && !hexSuffix) {
        radix = 2, prefix = true;
        ++scan.TokenStart;
        scan.Pos = scan.TokenStart + 1;
      }
    }
  }
  if (prefix) {
  } else if (c == '$') {
    radix = 16, prefix = true;
  } else if (c == '%') {
    radix = 2, prefix = true;
  } else if (c == '@') {
    radix = 8, prefix = true;  // a source syntax with octal numbers
  } else if (c == '0') {
    if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillBuffer();
    uint8_t next = Buffer()[scan.TokenStart + 1];
    if (next == 'x' || next == 'X') {
      radix = 16, prefix = true;
      ++scan.TokenStart;
      scan.Pos = scan.TokenStart + 1;
    }
  }
  int q = prefix ? scan.TokenStart + 1 : scan.TokenStart;
  for (;;) {
    while (q < scan.Fill && IsDigitRunByte(Buffer()[q])) ++q;
    if (q < scan.Fill || AtEndOfFile()) break;
    RefillKeeping(q);
  }
  const uint8_t* buf = Buffer();
  bool follows = q < scan.Fill;
  uint8_t after = follows ? buf[q] : 0;
  if (prefix) {
    run.RunFlags &= ~NumberTooBig;
    if (c == '$' && rules.dollarLocation && q == scan.TokenStart + 1) {
      // '$' alone: the location counter.
      tok.TokenCode = TokStar;
      scan.Pos = q;
      return;
    }
    if (follows && (after == '.' || after == 'H' || after == 'h')) {
      Report(Msg::BadNumber);
      scan.Pos = q + 1;
    } else {
      scan.Pos = q;
      if (q == scan.TokenStart + 1)
        Report(Msg::BadNumber);
      else
        ConvertDigits(scan.TokenStart + 1, q, radix);
    }
    return;
  }
  if (follows && (after == 'H' || after == 'h')) {
    scan.Pos = q;
    ConvertDigits(scan.TokenStart, q, 16);
    run.RunFlags &= ~NumberTooBig;
    ++scan.Pos;
  } else if ((rules.radixSuffixes || rules.radixHash) && ReadDialectNumber(q)) {
    run.RunFlags &= ~NumberTooBig;
  } else if (follows && after != '.') {
    scan.Pos = q;
    run.RunFlags &= ~NumberTooBig;
    ConvertDigits(scan.TokenStart, q, tok.DefaultRadix);
  } else {
    RealText r = ParseRealText(scan.TokenStart);
    while (r.reachedFill && !AtEndOfFile()) {
      RefillBuffer();
      r = ParseRealText(scan.TokenStart);
    }
    scan.Pos = scan.TokenStart + r.length;
    if (r.length == 0 || !r.ok) {
      Report(Msg::BadNumber);
      if (r.length == 0) ++scan.Pos;
    }
    tok.CurrentReal = r.value;
    if (std::fabs(static_cast<double>(r.value)) >= 2147483647.0) {
      tok.CurrentNumber = -1;
    } else {
      tok.CurrentNumber = static_cast<int32_t>(r.value);
      run.RunFlags &= ~NumberTooBig;
    }
  }
}

// The token of each byte that is a whole token by itself; -1 for the bytes
// that need more (numbers, line ends, "<", ">") and those of no token.
struct DirectTokens {
  int8_t of[256];
  constexpr DirectTokens() : of{} {
    for (int c = 0; c < 256; ++c) of[c] = -1;
    for (int c = '!'; c <= '/'; ++c)
      if (c != '$' && c != '%') of[c] = kPunctTokenTable[c - '!'];
    of[':'] = TokColon;
    of[';'] = TokComment;
    of['='] = TokEqual;
    of['['] = TokLeftBracket;
    of['\\'] = TokBackslash;
    of[']'] = TokRightBracket;
    of['^'] = TokCaret;
    of['|'] = TokBar;
  }
};
constexpr DirectTokens kDirectTokens;

static_assert(!(kSourceTables.classOf[kEndOfFileMark] & (ClassSpace | ClassWordACont)),
              "the mark past the window stops the shortcut's searches");

// The two common forms of number, $ and hexadecimal digits or decimal
// digits alone, when they end before fill: as ReadNumber reads them, with
// the value taken modulo 2^32. Anything else (another prefix or a suffix, a
// real, '_', a digit out of the radix) is left to ReadNumber, and then
// nothing has been changed. The digit loops stop at the end-of-file mark
// past the window at the latest.
template <bool Dialect>
bool ReadPlainNumber(const uint8_t* buf, int pos, int fill, const SourceTables& tables) {
  const uint8_t c = buf[pos];
  uint32_t value = 0;
  int q;
  if (c == '$') {
    // Nine digits and more may pass 32 bits: the general reading says so.
    for (q = pos + 1;; ++q) {
      const unsigned d = buf[q];
      const unsigned small = d | 0x20;
      if (d >= '0' && d <= '9')
        value = value * 16 + (d - '0');
      else if (small >= 'a' && small <= 'f')
        value = value * 16 + (small - 'a' + 10);
      else
        break;
    }
    if (q == pos + 1) return false;
  } else if (c >= '0' && c <= '9') {
    if (c == '0' && (buf[pos + 1] | 0x20) == 'x') return false;
    for (q = pos; buf[q] >= '0' && buf[q] <= '9'; ++q) value = value * 10 + (buf[q] - '0');
  } else {
    return false;
  }
  const uint8_t after = buf[q];
  if (q >= fill || IsDigitRunByte(after) || after == '.' || after == 'H' || after == 'h' ||
      q - pos > 9)
    return false;
  // The other dialects' radix letters and base#digits follow a number.
  if (Dialect && ((tables.classOf[after] & ClassWordACont) || after == '#')) return false;
  scan.Pos = q;
  tok.TokenCode = TokNumber;
  tok.CurrentNumber = static_cast<int32_t>(value);
  tok.CurrentReal = static_cast<float>(tok.CurrentNumber);
  run.RunFlags &= ~NumberTooBig;
  return true;
}

// The common tokens read straight from the window under the source
// configuration: words, numbers, line ends and one-byte tokens that end
// before the window's fill. Whatever else comes (a token reaching the fill, a line
// end, "<", ">", a byte of no class) is left to the general reading, and
// then nothing has been changed.
template <bool Dialect>
[[gnu::always_inline]] inline bool ReadTokenFast(const SourceTables& tables, const int8_t* direct) {
  const uint8_t* buf = Buffer();
  const int fill = scan.Fill;
  // The searches need no test of fill: the byte past the window is always
  // an end-of-file mark, neither a blank nor part of a word, and whatever
  // they find at or past fill is not taken.
  const uint8_t* p = buf + scan.Pos;
  while (tables.classOf[*p] & ClassSpace) ++p;
  const int pos = static_cast<int>(p - buf);
  if (pos + 1 >= fill) return false;
  const uint8_t c = *p;
  if (tables.classOf[c] & ClassWordAStart) {
    const uint8_t* q = p + 1;
    while (tables.classOf[*q] & ClassWordACont) ++q;
    const int end = static_cast<int>(q - buf);
    if (end >= fill) return false;
    WordBuffer& word = tok.CurrentIdentifier;
    const int length = std::min(end - pos, static_cast<int>(scan.WordMax));
    // A name longer than five packed words hold (a syntax's long name) is
    // the general reading's.
    if (length > kMaxNameLength) return false;
    if (pos + 16 <= SourceBufferSize) {
      // Sixteen bytes at once: among the bytes of a word only the small
      // letters have bits 0x40 and 0x20 both set, and folding clears 0x20.
      // What lies past the word's length is never read.
      for (int half = 0; half < 16; half += 8) {
        uint64_t x;
        std::memcpy(&x, buf + pos + half, 8);
        x &= ~((x & 0x4040404040404040ull) >> 1);
        std::memcpy(word.text + half, &x, 8);
      }
    } else {
      for (int i = 0; i < length; ++i)
        word.text[i] = static_cast<char>(tables.foldWord[buf[pos + i]]);
    }
    word.length = static_cast<uint8_t>(length);
    scan.TokenStart = pos;
    scan.Pos = end;
    scan.KeywordIndex = 0;
    scan.ScanOptions &= ~ScanReachedFill;
    tok.TokenCode = TokIdentifier;
    tok.PackedLength = static_cast<uint8_t>(PackFoldedName(p, length, tok.Packed));
    return true;
  }
  if (IsLineEnd(c)) {
    scan.TokenStart = scan.Pos = pos;
    scan.ScanOptions &= ~ScanReachedFill;
    tok.TokenCode = TokEndOfLine;
    return true;
  }
  const int8_t code = direct[c];
  const bool number = c == '$' || c == '%' || (c >= '0' && c <= '9');
  if (code < 0 && !number) return false;
  scan.TokenStart = pos;
  scan.Pos = pos + 1;
  scan.ScanOptions &= ~ScanReachedFill;
  if (!number)
    tok.TokenCode = code;
  else if (!ReadPlainNumber<Dialect>(buf, pos, fill, tables))
    ReadNumber(c);
  return true;
}

[[gnu::always_inline]] inline bool ReadSourceToken() {
  return ReadTokenFast<false>(kSourceTables, kDirectTokens.of);
}

// The same out of line: for the operand field of rules whose operand ends
// at a blank, where the general reading has looked for that blank.
[[gnu::noinline]] bool ReadSourceTokenInOperand() {
  return ReadTokenFast<false>(kSourceTables, kDirectTokens.of);
}

// The one-byte tokens the dialects' shortcut takes: not those that may
// begin a C operator of two bytes.
struct DialectDirectTokens {
  int8_t of[256];
  constexpr DialectDirectTokens() : of{} {
    for (int c = 0; c < 256; ++c) of[c] = kDirectTokens.of[c];
    for (int c : {'!', '=', '&', '|'}) of[c] = -1;
  }
};
constexpr DialectDirectTokens kDialectDirectTokens;

// The shortcut for the other dialects' class tables, out of line.
[[gnu::noinline]] bool ReadDialectToken() {
  return ReadTokenFast<true>(*tok.DialectTables, kDialectDirectTokens.of);
}

// The C operators, for the rules that have them: the one-byte token c just
// read, with the byte after it where it makes a pair. False for any other.
bool ReadCOperator(uint8_t c) {
  if (c == '~') {
    tok.TokenCode = TokTilde;
    return true;
  }
  if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillKeeping(scan.Pos);
  const uint8_t next = scan.Pos < scan.Fill ? Buffer()[scan.Pos] : 0;
  int8_t pair = TokNothing;
  if (c == '<' && next == '<') pair = TokShiftLeft;
  if (c == '>' && next == '>') pair = TokShiftRight;
  if (c == '&' && next == '&') pair = TokAndAnd;
  if (c == '|' && next == '|') pair = TokOrOr;
  if (c == '=' && next == '=') pair = TokEqualEqual;
  if (c == '!' && next == '=') pair = TokNotEqual;
  if (pair == TokNothing) return false;
  tok.TokenCode = pair;
  ++scan.Pos;
  return true;
}

// Whether a blank or tab follows the current position (the window is
// refilled when it ends there).
bool BlankFollows() {
  scan.TokenStart = scan.Pos;
  if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillBuffer();
  if (scan.Pos >= scan.Fill) return false;
  return kSourceTables.classOf[Buffer()[scan.Pos]] & ClassSpace;
}

// Everything the shortcut leaves, through the scanner; also every token of
// an operand field that ends at a blank.
[[gnu::noinline]] void ReadGeneralToken() {
  // The shortcut is not taken here: inlined a second time it would grow
  // NextToken's own copy past what the compiler inlines into it.
  if (tok.StopAtBlank) {
    // The first token of a line (StartLine's marks): blanks separate the
    // fields again. Otherwise a blank ends the operand.
    // Blanks after a comma belong to the list it separates.
    if (tok.TokenCode == TokNoLabel || tok.TokenCode == TokNothing) {
      EndOperandField();
    } else if (tok.TokenCode != TokComma && BlankFollows()) {
      tok.TokenCode = TokComment;
      return;
    }
    if (tok.ShortcutAllowed && ReadSourceTokenInOperand()) return;
  }
  for (;;) {
    ScanKind kind = ScanToken(scan);
    if ((scan.ScanOptions & ScanReachedFill) && !AtEndOfFile()) {
      RefillBuffer();
      continue;
    }
    switch (kind) {
      case ScanSingleByte: {
        uint8_t c = Buffer()[scan.TokenStart];
        if (IsLineEnd(c) || c == kEndOfFileMark) {
          tok.TokenCode = TokEndOfLine;
          scan.Pos = scan.TokenStart;
          if (c == kEndOfFileMark) {
            // The mark ends the file: whatever follows it is never read.
            run.RunFlags |= SourceAtEnd;
            scan.Fill = scan.Pos;
          }
          return;
        }
        // '@' comes here as a byte of its own only where it begins octal
        // numbers.
        if (c == '$' || c == '%' || c == '@' || (c >= '0' && c <= '9')) {
          ReadNumber(c);
          return;
        }
        if (tok.Rules->cOperators && ReadCOperator(c)) return;
        if (kDirectTokens.of[c] >= 0) {
          tok.TokenCode = kDirectTokens.of[c];
          return;
        }
        uint8_t next = Buffer()[scan.Pos];
        switch (c) {
          case '<':
            if (next == '=' || next == '>') {
              tok.TokenCode = next == '=' ? TokLessEqual : TokNotEqual;
              ++scan.Pos;
            } else {
              tok.TokenCode = TokLess;
            }
            return;
          case '>':
            if (next == '=') {
              tok.TokenCode = TokGreaterEqual;
              ++scan.Pos;
            } else {
              tok.TokenCode = TokGreater;
            }
            return;
          default:
            Report(Msg::BadSingleByte);
            return;
        }
      }
      case ScanEndOfText:
        tok.TokenCode = TokEndOfLine;
        return;
      case ScanWordA:
        tok.TokenCode = TokIdentifier;
        tok.PackedLength = static_cast<uint8_t>(
            PackName(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length, tok.Packed));
        return;
      case ScanUnclassified:
        Report(Msg::BadCharacter);
        continue;
      default:
        Report(Msg::BadScanKind);
        return;
    }
  }
}

}  // namespace

void NextToken() {
  if (tok.TokenCode <= TokComment) return;
  if (tok.SourceShortcut && ReadSourceToken()) return;
  if (tok.DialectShortcut && ReadDialectToken()) return;
  ReadGeneralToken();
}

namespace {

// The character of the escape after a backslash at i (of the text between
// from and to); moves i past it.
char EscapedChar(const uint8_t* buf, int& i, int to) {
  const uint8_t c = buf[i++];
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'e':
      return 27;
    case 'x': {
      int value = 0, digits = 0;
      while (i < to && digits < 2 && std::isxdigit(buf[i])) {
        const int d = buf[i] <= '9' ? buf[i] - '0' : (buf[i] | 0x20) - 'a' + 10;
        value = value * 16 + d;
        ++i, ++digits;
      }
      return digits ? static_cast<char>(value) : 'x';
    }
    default:
      if (c >= '0' && c <= '7') {
        int value = c - '0';
        for (int digits = 1; digits < 3 && i < to && buf[i] >= '0' && buf[i] <= '7'; ++digits)
          value = value * 8 + (buf[i++] - '0');
        return static_cast<char>(value);
      }
      return static_cast<char>(c);  // a backslash, a quote or any other byte: itself
  }
}

// A quoted text under rules with C escapes: a backslash takes the byte
// after it, so an escaped quote does not close the text. The text is taken
// a window at a time, so it may be longer than the window (up to 255
// characters are kept).
void ReadEscapedString(std::string& s) {
  const uint8_t quote = Buffer()[scan.TokenStart];
  int k = scan.TokenStart + 1;
  bool tooLong = false;
  auto keep = [&](char c) {
    if (s.size() < 255)
      s += c;
    else
      tooLong = true;
  };
  // An escape is taken whole: its longest form, \x41 or \101, has four
  // bytes.
  constexpr int kLongestEscape = 4;
  for (;;) {
    const uint8_t* buf = Buffer();
    while (k < scan.Fill) {
      const uint8_t c = buf[k];
      if (c == quote) {
        if (tooLong) Report(Msg::StringTooLong);
        scan.Pos = scan.TokenStart = k + 1;
        return;
      }
      if (IsLineEnd(c) || c == kEndOfFileMark) break;
      if (c == '\\') {
        if (k + kLongestEscape >= scan.Fill && !AtEndOfFile() && scan.TokenStart != k) break;
        if (k + 1 < scan.Fill && !IsLineEnd(buf[k + 1])) {
          int i = k + 1;
          keep(EscapedChar(buf, i, scan.Fill));
          k = i;
          continue;
        }
      }
      keep(static_cast<char>(c));
      ++k;
    }
    if (k < scan.Fill && (IsLineEnd(buf[k]) || buf[k] == kEndOfFileMark)) break;
    if (AtEndOfFile()) break;
    // What was read is taken; the window goes on from here.
    scan.TokenStart = k;
    RefillBuffer();
    k = scan.TokenStart;
    if (tok.TokenCode == TokEndOfInput || k >= scan.Fill) break;
  }
  if (tooLong) Report(Msg::StringTooLong);
  Report(Msg::UnclosedString);
  scan.Pos = scan.TokenStart = std::min(k, scan.Fill);
}

}  // namespace

void ReadString(std::string& s, bool text) {
  s.clear();
  tok.TokenCode = TokString;
  if (tok.Rules->escapes) {
    ReadEscapedString(s);
  } else {
    ReadQuotedString(s);
  }
  if (s.empty()) {
    Report(Msg::EmptyString);
    // Where quoted text is a number, '' is 0.
    if (tok.Rules->quotedNumbers && !text) {
      tok.TokenCode = TokNumber;
      tok.CurrentNumber = 0;
      tok.CurrentReal = 0;
    }
  } else if (s.size() == 1 || (tok.Rules->quotedNumbers && !text && s.size() <= 4)) {
    // A character constant; where the rules say so, up to four of them,
    // the first the highest byte.
    uint32_t value = 0;
    for (char c : s) value = value << 8 | static_cast<uint8_t>(c);
    tok.TokenCode = TokNumber;
    tok.CurrentNumber = static_cast<int32_t>(value);
    tok.CurrentReal = static_cast<float>(tok.CurrentNumber);
  }
}

void ReadQuotedString(std::string& s) {
  const uint8_t quote = Buffer()[scan.TokenStart];
  int p = scan.TokenStart + 1;  // where the search for the closing quote starts
  bool lastPieceKept = false;
  for (;;) {
    int k = p;
    while (k < scan.Fill && Buffer()[k] != quote) ++k;
    if (k >= scan.Fill) {
      if (scan.TokenStart != 0 && !AtEndOfFile()) {
        RefillKeeping(p);
        continue;
      }
      // The window holds nothing but the string (or the file has ended):
      // the string is unclosed, and ends at the line end.
      int cr = p;
      while (cr < scan.Fill && !IsLineEnd(Buffer()[cr])) ++cr;
      if (cr >= scan.Fill && !AtEndOfFile()) Report(Msg::TokenTooLong);
      Report(Msg::UnclosedString);
      if (s.size() + (cr - p) <= 255)
        s.append(reinterpret_cast<const char*>(Buffer()) + p, cr - p);
      else
        Report(Msg::StringTooLong);
      scan.Pos = scan.TokenStart = cr;
      lastPieceKept = false;
      break;
    }
    int pieceLength = k + 1 - p;  // up to and including the closing quote
    lastPieceKept = s.size() + pieceLength <= 255;
    if (lastPieceKept)
      s.append(reinterpret_cast<const char*>(Buffer()) + p, pieceLength);
    else
      Report(Msg::StringTooLong);
    int after = k + 1;
    if (after >= scan.Fill && !AtEndOfFile()) RefillKeeping(after);
    if (after < scan.Fill && Buffer()[after] == quote) {
      // A doubled quote: the one appended stands for itself. The text so far
      // is consumed, so only the next piece has to fit in the window.
      scan.TokenStart = after;
      p = after + 1;
      continue;
    }
    if (lastPieceKept) s.pop_back();
    scan.Pos = scan.TokenStart = after;
    break;
  }
}

void NoteScannerSetUp() {
  const bool source =
      ScansSource(scan) && scan.Text == Buffer() && scan.WordText == &tok.CurrentIdentifier;
  tok.ShortcutAllowed = source && tok.Rules->nativeShortcut;
  tok.SourceShortcut = tok.ShortcutAllowed && !tok.StopAtBlank;
  tok.DialectTables = SourceTablesOf(scan.ClassTable);
  tok.DialectShortcut = source && !tok.Rules->nativeShortcut && !tok.Rules->blankEndsOperand;
}

void BeginOperandField() {
  if (!tok.Rules->blankEndsOperand) return;
  tok.StopAtBlank = true;
  tok.SourceShortcut = false;
}

uint8_t CurrentByte() {
  scan.TokenStart = scan.Pos;
  if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillBuffer();
  return scan.Pos < scan.Fill ? Buffer()[scan.Pos] : kEndOfFileMark;
}

void SkipByte() {
  if (scan.Pos < scan.Fill) ++scan.Pos;
  scan.TokenStart = scan.Pos;
}

bool ReadCountPrefix(int& count) {
  // A count and its comma fit in a few bytes: have them in the window.
  constexpr int kLongestPrefix = 8;
  scan.TokenStart = scan.Pos;
  if (scan.Pos + kLongestPrefix > scan.Fill && !AtEndOfFile()) RefillBuffer();
  const uint8_t* buf = Buffer();
  int q = scan.Pos;
  int value = 0;
  while (q < scan.Fill && buf[q] >= '0' && buf[q] <= '9' && q - scan.Pos < kLongestPrefix - 1) {
    value = value * 10 + (buf[q] - '0');
    ++q;
  }
  if (q == scan.Pos || q >= scan.Fill || buf[q] != ',' || value > 255) return false;
  count = value;
  scan.Pos = scan.TokenStart = q + 1;
  return true;
}

bool AtFieldEnd() {
  if (scan.Pos >= scan.Fill) return true;  // the window ends only where the file does
  const uint8_t c = Buffer()[scan.Pos];
  return (kSourceTables.classOf[c] & ClassSpace) || IsLineEnd(c) || c == kEndOfFileMark || c == ';';
}

bool EqualSignFollows() {
  // The blanks and the two bytes after them fit in the window unless a line
  // is mostly blanks; then the answer is no, as the shortcut's searches do.
  if (scan.Pos + 8 > scan.Fill && !AtEndOfFile()) {
    scan.TokenStart = scan.Pos;
    RefillBuffer();
  }
  const uint8_t* buf = Buffer();
  int p = scan.Pos;
  while (p < scan.Fill && (kSourceTables.classOf[buf[p]] & ClassSpace)) ++p;
  return p < scan.Fill && buf[p] == '=' && (p + 1 >= scan.Fill || buf[p + 1] != '=');
}

void ReadCharConstant() {
  run.RunFlags &= ~NumberTooBig;
  tok.TokenCode = TokNumber;
  tok.CurrentNumber = 0;
  scan.TokenStart = scan.Pos;
  if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillBuffer();
  const uint8_t c = scan.Pos < scan.Fill ? Buffer()[scan.Pos] : kEndOfFileMark;
  if (IsLineEnd(c) || c == kEndOfFileMark) {
    Report(Msg::BadOperand);
    return;
  }
  tok.CurrentNumber = c;
  tok.CurrentReal = static_cast<float>(c);
  ++scan.Pos;
  scan.TokenStart = scan.Pos;
  if (scan.Pos >= scan.Fill && !AtEndOfFile()) RefillBuffer();
  if (scan.Pos < scan.Fill && Buffer()[scan.Pos] == '\'') ++scan.Pos;
}

namespace {

// Raw characters of the current line from the current position, up to a
// byte `stop` accepts or `count` characters; false when the line ends
// first.
template <typename Stop>
bool ReadRawText(std::string& text, size_t count, Stop stop) {
  text.clear();
  bool tooLong = false;
  for (size_t read = 0; read < count; ++read) {
    if (scan.Pos >= scan.Fill) {
      if (AtEndOfFile()) return false;
      scan.TokenStart = scan.Pos;  // what was read is not kept in the window
      RefillBuffer();
      if (scan.Pos >= scan.Fill) return false;
    }
    const uint8_t c = Buffer()[scan.Pos];
    if (IsLineEnd(c) || c == kEndOfFileMark) return false;
    if (stop(c)) return true;
    ++scan.Pos;
    if (text.size() < kMaxText) {
      text += static_cast<char>(c);
    } else if (!tooLong) {
      Report(Msg::StringTooLong);
      tooLong = true;
    }
  }
  return true;
}

}  // namespace

bool ReadDelimitedText(uint8_t delimiter, std::string& text) {
  bool closed = ReadRawText(text, SIZE_MAX, [delimiter](uint8_t c) { return c == delimiter; });
  if (closed) ++scan.Pos;  // past the delimiter
  scan.TokenStart = scan.Pos;
  return closed;
}

bool ReadCountedText(int n, std::string& text) {
  bool whole = ReadRawText(text, n < 0 ? 0 : static_cast<size_t>(n), [](uint8_t) { return false; });
  scan.TokenStart = scan.Pos;
  return whole;
}

}  // namespace mc6800
