#include "asm/syntax_guess.h"

#include <array>
#include <cctype>
#include <vector>

#include "asm/vocabulary/keywords.h"

namespace mc6800 {

namespace {

// How much a giveaway tells.
constexpr int kStrong = 10;
constexpr int kMedium = 3;
constexpr int kWeak = 1;

struct Evidence {
  int score = 0;
  int best = 0;  // the weight of the strongest giveaway seen
  uint32_t line = 0;
  std::string sign;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool AllLower(std::string_view text) {
  bool letter = false;
  for (char c : text) {
    if (std::isupper(static_cast<unsigned char>(c))) return false;
    letter = letter || std::islower(static_cast<unsigned char>(c));
  }
  return letter;
}

// One line taken apart: the label field (column 1), the operation, and the
// operand's first field.
struct Fields {
  std::string label, operation, operand;
  bool hash = false;  // '#' in column 1
};

std::string_view Word(std::string_view text, size_t& i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t start = i;
  while (i < text.size() && !IsBlank(text[i])) ++i;
  return text.substr(start, i - start);
}

Fields Split(std::string_view line) {
  Fields f;
  size_t i = 0;
  if (!line.empty() && !IsBlank(line[0])) {
    if (line[0] == '#') {
      f.hash = true;
      i = 1;
      f.operation = std::string(Word(line, i));
      f.operand = std::string(Word(line, i));
      return f;
    }
    f.label = std::string(Word(line, i));
  }
  f.operation = std::string(Word(line, i));
  f.operand = std::string(Word(line, i));
  return f;
}

}  // namespace

SyntaxGuess GuessSyntax(std::string_view text) {
  std::array<Evidence, kSyntaxCount> evidence{};
  auto note = [&](SyntaxId id, int weight, uint32_t line, std::string_view sign) {
    Evidence& e = evidence[static_cast<size_t>(id)];
    // A weak sign counts once: many lines of it are no stronger.
    if (weight > kWeak || e.best < kWeak) e.score += weight;
    if (weight > e.best) {
      e.best = weight;
      e.line = line;
      e.sign = std::string(sign);
    }
  };
  int seen = 0;
  bool lowerOperations = true;
  int operations = 0;
  bool orgSeen = false;
  uint32_t number = 0;
  size_t at = 0;
  // Past the first lines only a strong giveaway is looked for.
  auto strongSeen = [&evidence] {
    for (const Evidence& e : evidence)
      if (e.best >= kStrong) return true;
    return false;
  };
  while (at < text.size() && (seen < kGuessLines || (seen < kFarLines && !strongSeen()))) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    ++number;
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == ';') continue;
    // '*' in column 1 begins a comment, unless "* =" sets the origin.
    if (line[first] == '*') {
      size_t k = first + 1;
      while (k < line.size() && IsBlank(line[k])) ++k;
      if (k < line.size() && line[k] == '=') {
        // crasm writes blanks around '='; TASM "*=expr" alone is less sure.
        note(k > first + 1 ? SyntaxId::Crasm : SyntaxId::Tasm, k > first + 1 ? kStrong : kMedium,
             number, line.substr(first));
        ++seen;
        continue;
      }
      // A comment line, in the native syntax as in the classic one.
      if (first == 0) continue;
    }
    ++seen;
    const Fields f = Split(line.substr(0, line.find(';')));
    const std::string op = Upper(f.operation);
    if (f.hash) {
      if (op == "INCLUDE" || op == "DEFINE" || op == "IF" || op == "IFDEF" || op == "IFNDEF" ||
          op == "ENDIF" || op == "ELSE")
        note(SyntaxId::Tasm, kStrong, number, "#" + f.operation);
      continue;
    }
    if (op.empty()) continue;
    ++operations;
    if (!AllLower(f.operation)) lowerOperations = false;
    const std::string operand = Upper(f.operand);
    if (op[0] == '.' && op.size() > 1) {
      static constexpr std::string_view kDot[] = {
          ".ORG",     ".EQU",    ".BYTE", ".WORD", ".BLOCK", ".TEXT", ".END", ".MSFIRST",
          ".LSFIRST", ".MODULE", ".CHK",  ".FILL", ".SET",   ".DB",   ".DW"};
      for (std::string_view d : kDot)
        if (op == d) note(SyntaxId::Tasm, kStrong, number, f.operation);
      continue;
    }
    if (op == "CPU" && (operand == "6800" || operand == "6801" || operand == "6802" ||
                        operand == "6803" || operand == "6808")) {
      note(SyntaxId::Crasm, kStrong, number, f.operation + " " + f.operand);
      // The classic syntax reads CPU lines too.
      note(SyntaxId::Motorola, kMedium, number, f.operation + " " + f.operand);
    } else if (op == "ORG") {
      orgSeen = true;
    } else if (op == "DUMMY" || op == "ASC") {
      note(SyntaxId::Crasm, kStrong, number, f.operation);
    } else if (op == "ENDC") {
      note(SyntaxId::Crasm, kMedium, number, f.operation);
    } else if (op == "BSS" || op == "DATA") {
      note(SyntaxId::As02, AllLower(f.operation) ? kStrong : kMedium, number, f.operation);
    } else if (op == "FCB" || op == "FDB" || op == "FCC" || op == "RMB" || op == "NAM" ||
               op == "TTL" || op == "STTL" || op == "SPC" || op == "PAG" || op == "OPT") {
      // as02 knows fcb, fdb, fcc and rmb too, in small letters.
      note(SyntaxId::Motorola, AllLower(f.operation) ? kMedium : kStrong, number, f.operation);
    } else if (TakesAccumulatorField(op) && (operand == "A" || operand == "B")) {
      note(SyntaxId::Motorola, kStrong, number, f.operation + " " + f.operand);
    } else if (op == "PROC" || op == "ENDP" || op == "SECTION" || op == "ENDS" ||
               op == "CHECKSUM" || op == "IFDEF" || op == "IFNDEF" || op == "DEFINE") {
      note(SyntaxId::Native, kStrong, number, f.operation);
    } else if (op == "DB" || op == "DW" || op == "DS") {
      note(SyntaxId::Native, kWeak, number, f.operation);
    }
  }
  // crasm has no ORG: it sets the origin with "* =".
  if (orgSeen) evidence[static_cast<size_t>(SyntaxId::Crasm)] = Evidence{};
  // Operations all in small letters are as02's manner, and many a native
  // source's too: alone they decide nothing.
  if (operations >= 5 && lowerOperations) note(SyntaxId::As02, kWeak, 0, "small letters only");
  // The native language stands unless another shows more; of equal scores
  // the order of the rows decides.
  SyntaxGuess guess;
  guess.syntax = &kSyntaxes[0];
  int best = kMedium - 1;
  for (int i = 1; i < kSyntaxCount; ++i) {
    const Evidence& e = evidence[static_cast<size_t>(i)];
    if (e.score > best && e.score > evidence[0].score) {
      best = e.score;
      guess.syntax = &kSyntaxes[i];
    }
  }
  const Evidence& chosen = evidence[static_cast<size_t>(guess.syntax - kSyntaxes)];
  guess.sure = chosen.best >= kStrong;
  guess.line = chosen.line;
  guess.sign = chosen.sign;
  return guess;
}

}  // namespace mc6800
