// The token reader: the current token is one module-level code with its
// value in the token state; NextToken advances, ReadString reads a quoted
// string on demand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "source/lexical_rules.h"
#include "source/packing.h"
#include "source/scanner.h"

namespace mc6800 {

// Token codes; 0 to 3 end a statement.
enum TokenCodeValue : int8_t {
  TokEndOfInput = 0,
  TokEndSeen = 1,
  TokEndOfLine = 2,
  TokComment = 3,
  TokMnemonic = 4,
  TokDirective = 6,
  TokIdentifier = 7,
  TokNumber = 8,
  TokBang = 9,
  TokDoubleQuote = 10,
  TokHash = 11,
  TokAmpersand = 12,
  TokApostrophe = 13,
  TokLeftParen = 14,
  TokRightParen = 15,
  TokStar = 16,
  TokPlus = 17,
  TokComma = 18,
  TokMinus = 19,
  TokDot = 20,
  TokSlash = 21,
  TokColon = 22,
  TokLess = 23,
  TokEqual = 24,
  TokGreater = 25,
  TokLeftBracket = 26,
  TokBackslash = 27,
  TokRightBracket = 28,
  TokCaret = 29,
  TokBar = 30,
  TokLessEqual = 31,
  TokGreaterEqual = 32,
  TokNotEqual = 33,
  TokString = 34,
  TokNoLabel = 35,
  TokNothing = 36,
  // The C operators of the rules that have them.
  TokTilde = 37,
  TokShiftLeft = 38,
  TokShiftRight = 39,
  TokAndAnd = 40,
  TokOrOr = 41,
  TokEqualEqual = 42,
  TokPercent = 43,
};

struct TokenState {
  int8_t TokenCode = TokNothing;
  WordBuffer CurrentIdentifier;  // up to 15 characters, in capitals
  PackedName Packed;
  uint8_t PackedLength = 0;
  int32_t CurrentNumber = 0;
  float CurrentReal = 0;
  int DefaultRadix = 10;
  // The lexical rules of the source's syntax.
  const LexicalRules* Rules = &kNativeRules;
  // Whether the scanner is set up as for the source (a source syntax's
  // class table and the source options, over its window, into
  // CurrentIdentifier), so that NextToken may read common tokens straight
  // from the window; set whenever the scanner is set up. SourceShortcut is
  // whether it does so now: not while the operand field ends at a blank,
  // which the shortcut does not look for.
  bool ShortcutAllowed = false;
  bool SourceShortcut = false;
  // The other dialects' own shortcut, over their class tables.
  bool DialectShortcut = false;
  const SourceTables* DialectTables = nullptr;
  bool StopAtBlank = false;  // a blank or tab ends the statement (comment follows)
  // The expression reader expects an operator: where the rules say so, '%'
  // there is the remainder, not a binary number.
  bool OperatorPosition = false;
};

extern TokenState tok;

constexpr uint8_t kEndOfFileMark = 26;

// The codes of "!" to "/" ($ and % begin numbers and never use theirs).
extern const int8_t kPunctTokenTable[15];

void NextToken();
// Decides SourceShortcut from the scanner's set-up; called after every
// change to it.
void NoteScannerSetUp();
// Reads the string constant opened by the current quote token into s (at
// most 255 characters); leaves token 34, or 8 for a one-character string,
// or where the rules make quoted text a number (and `text` is not asked
// for), 8 for a string of up to four characters. Where the rules know them,
// the C escapes are read.
void ReadString(std::string& s, bool text = false);
// The same without the escapes and the numbers: the text up to the closing
// quote (a doubled quote stands for one), token 34 left as it is.
void ReadQuotedString(std::string& s);

// The operand field has begun: under rules whose operand ends at a blank,
// the next blank or tab ends the statement. EndOperandField goes back to
// reading blanks as separators, as the first token of the next line does.
void BeginOperandField();
inline void EndOperandField() {
  tok.StopAtBlank = false;
  tok.SourceShortcut = tok.ShortcutAllowed;
}

// Whether the byte after the current token ends a field: a blank or tab,
// the line's end or a comment.
bool AtFieldEnd();

// Whether the next token is a lone '=' (after blanks), looked at without
// reading it.
bool EqualSignFollows();

// The character constant 'c opened by the current apostrophe token: the
// one character after it (a blank, ';' and ',' included), with a second
// apostrophe right after it skipped; leaves token 8, or reports 109 when
// the line ends first.
void ReadCharConstant();

// Reads raw text up to the delimiter byte (not included), on the current
// line, from the current position; false when the line ends first (the
// text up to there is kept). At most 255 characters are kept (116 beyond).
bool ReadDelimitedText(uint8_t delimiter, std::string& text);

// The raw byte at the current position (the end-of-file mark when the file
// has ended), and a step past it.
uint8_t CurrentByte();
void SkipByte();

// Decimal digits followed by a comma at the current position: their value
// (at most 255), and the position moves past the comma. Otherwise nothing
// moves and false.
bool ReadCountPrefix(int& count);

// Reads exactly n raw characters of the current line (fewer when it ends
// first, which gives false).
bool ReadCountedText(int n, std::string& text);

// True when the current token is the identifier with this (capital) text.
inline bool TokenIsName(std::string_view text) {
  return tok.TokenCode == TokIdentifier && text.size() == tok.CurrentIdentifier.length &&
         std::memcmp(text.data(), tok.CurrentIdentifier.text, text.size()) == 0;
}

}  // namespace mc6800
