#include "asm/macros.h"

#include <cctype>

#include "asm/expr.h"
#include "asm/syntax.h"
#include "asm/vocabulary/keywords.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

MacroState macros;

namespace {

// Macro calls nest at most this deep, as include files do.
constexpr int kMaxMacroDepth = 255;
// All expansions of a pass together read at most this many lines: a REPT
// block or a macro that expands without end stops with a fatal error.
constexpr uint64_t kMaxExpandedLines = 4000000;
// ... and at most this much text: a line repeated that often may be long.
constexpr uint64_t kMaxExpandedBytes = uint64_t{256} << 20;
// A macro argument is at most this long: a macro that calls itself with
// its argument written twice would otherwise double it at every level.
constexpr size_t kMaxArgumentLength = 1024;
// Unknown operation words remembered per pass.
constexpr size_t kMaxUnknownUses = 10000;

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string PlaceText(const std::string& file, uint32_t line) {
  return file + "(" + std::to_string(line) + ")";
}

// The chain of macro calls open, the outermost first, runs of one name
// counted: "OUTER > LOOP x254".
std::string MacroChain(const std::string& called) {
  std::vector<std::string> names;
  for (const SourceFrame* f = src.CurrentFrame; f && f->Expansion; f = f->Parent)
    if (!f->MacroName.empty()) names.insert(names.begin(), f->MacroName);
  names.push_back(called);
  std::string chain;
  for (size_t i = 0; i < names.size();) {
    size_t j = i;
    while (j < names.size() && names[j] == names[i]) ++j;
    if (!chain.empty()) chain += " > ";
    chain += names[i];
    if (j - i > 1) chain += " x" + std::to_string(j - i);
    i = j;
  }
  if (chain.size() > 200) chain = chain.substr(0, 96) + " ... " + chain.substr(chain.size() - 96);
  return chain;
}

// Reads the stored lines of a block up to its closing word (the opening
// word nests), listing each; the closing line is finished and listed too.
// A file that ends first is fatal, naming the block's first line.
std::shared_ptr<StoredLines> ReadBlock(PassState& ps, std::string_view open, std::string_view close,
                                       uint32_t firstLine, int16_t unclosed, bool checkArguments) {
  auto lines = std::make_shared<StoredLines>();
  int depth = 1;
  std::string text;
  for (;;) {
    if (!ReadRawLine(text)) {
      Place end = CurrentPlace();
      end.column = 0;
      const std::string subject = std::string(open) + " in line " + std::to_string(firstLine);
      ReportAt(end, unclosed, Subject::Name(subject));
    }
    const std::string word = OperationWord(text);
    if (word == open) {
      ++depth;
    } else if (word == close && --depth == 0) {
      if (ps.LineDone) ps.LineDone();
      break;
    }
    if (checkArguments) {
      for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == '0' && activeSyntax->argumentCount != '0') {
          Place place = FinishedLinePlace();
          place.column = static_cast<uint32_t>(i + 1);
          ReportAt(place, Msg::MacroArgumentZero);
          break;
        }
      }
    }
    lines->push_back(std::move(text));
    text.clear();
    if (ps.LineDone) ps.LineDone();
  }
  LineAlreadyFinished();
  return lines;
}

// Adds an expansion's lines to the pass's total; fatal past the limit.
void CountExpandedLines(const Place& at, uint64_t lines) {
  macros.expandedLines += lines;
  if (macros.expandedLines > kMaxExpandedLines) ReportAt(at, Msg::ExpansionTooLong);
}

// The same for the text of the lines, counted as each macro line is made
// and for a whole REPT block when it opens.
void CountExpandedBytes(const Place& at, uint64_t bytes) {
  macros.expandedBytes += bytes;
  if (macros.expandedBytes > kMaxExpandedBytes) ReportAt(at, Msg::ExpansionTextTooLong);
}

uint64_t TextBytes(const StoredLines& lines) {
  uint64_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  return bytes;
}

}  // namespace

void ResetMacros() {
  macros = MacroState{};
}

const MacroDef* FindMacro(std::string_view name) {
  if (macros.table.empty()) return nullptr;
  auto it = macros.table.find(std::string(name));
  return it == macros.table.end() ? nullptr : &it->second;
}

void DefineMacro(PassState& ps) {
  SourceFrame& frame = *src.CurrentFrame;
  const uint32_t line = frame.LinesRead + 1;
  const std::string file = frame.Name;
  const std::string name(ps.labelText, ps.labelLength);
  ps.PendingLabelWords = 0;  // the name is no label
  bool keep = true;
  if (name.empty()) {
    Report(Msg::MacroWithoutName);
    keep = false;
  } else if (IsReservedName(name)) {
    Report(Msg::MacroNameReserved, Subject::Name(name));
    keep = false;
  } else if (const MacroDef* earlier = FindMacro(name)) {
    const std::string subject = name + ", defined at " + PlaceText(earlier->file, earlier->line);
    Report(Msg::MacroRedefined, Subject::Name(subject));
    keep = false;
  } else {
    for (const UnknownUse& use : macros.unknownUses) {
      if (use.name != name) continue;
      Report(Msg::MacroDefinedLate,
             Subject::Name(name + " used at " + PlaceText(use.file, use.line)));
      break;
    }
  }
  // The rest of the MACRO line is comment.
  tok.TokenCode = TokComment;
  FinishLine();
  if (ps.LineDone) ps.LineDone();
  auto lines = ReadBlock(ps, "MACRO", "ENDM", line, Msg::MacroUnclosed, true);
  if (keep) macros.table[name] = MacroDef{name, std::move(lines), file, line};
}

void ExpandMacro(PassState& ps, const MacroDef& macro, const Syntax& syntax) {
  const Place call = CurrentPlace();
  const std::vector<std::string> args = SplitMacroArguments(ReadRestOfLine(), syntax);
  if (MacroExpansionDepth() >= kMaxMacroDepth)
    ReportAt(call, Msg::MacroTooDeep, Subject::Name(MacroChain(macro.name)));
  tok.TokenCode = TokComment;
  for (const std::string& arg : args) {
    if (arg.size() > kMaxArgumentLength) {
      // The call is not expanded.
      ReportAt(call, Msg::MacroArgumentTooLong, Subject::Name(macro.name));
      FinishLine();
      if (ps.LineDone) ps.LineDone();
      return;
    }
  }
  CountExpandedLines(call, macro.lines->size());
  const std::string suffix = "_" + std::to_string(++macros.expansions);
  FinishLine();
  if (ps.LineDone) ps.LineDone();
  auto text =
      std::make_unique<MemorySource>(macro.lines, [args, suffix, &syntax](const std::string& line) {
        std::string expanded = SubstituteArguments(line, args, suffix, syntax);
        CountExpandedBytes(CurrentPlace(), expanded.size() + 1);
        return expanded;
      });
  OpenExpansion(std::move(text), macro.file, macro.line, 1, macro.name, call);
  // Its local names are its own.
  src.CurrentFrame->LocalScope = ++ps.LocalScopes;
}

void RepeatBlock(PassState& ps) {
  SourceFrame& frame = *src.CurrentFrame;
  const uint32_t line = frame.LinesRead + 1;
  const std::string file = frame.Name;
  const Place at = CurrentPlace();
  EvaluateExpression(false);
  uint64_t count = 0;
  if (expr.ExprResult.code == ValNumber && expr.ExprResult.number >= 0)
    count = static_cast<uint64_t>(expr.ExprResult.number);
  else if (expr.ExprResult.code != ValUndefined)
    Report(Msg::BadRepeat);
  DiscardValue(expr.ExprResult);
  expr.ExprResult = ExprValue{};
  if (tok.TokenCode > TokComment) Report(Msg::ExtraText);
  tok.TokenCode = TokComment;
  FinishLine();
  if (ps.LineDone) ps.LineDone();
  auto lines = ReadBlock(ps, "REPT", "ENDR", line, Msg::ReptUnclosed, false);
  if (count == 0) return;
  // The REPT line's place, in the frame the block was read from.
  Place rept = at;
  rept.file = &src.CurrentFrame->Name;
  CountExpandedLines(rept, count * (lines->empty() ? 1 : lines->size()));
  CountExpandedBytes(rept, count * TextBytes(*lines));
  if (lines->empty()) return;
  OpenExpansion(std::make_unique<MemorySource>(std::move(lines), nullptr), file, line,
                static_cast<uint32_t>(count), std::string(), rept);
}

void NoteUnknownOperation() {
  if (macros.unknownUses.size() >= kMaxUnknownUses || !src.CurrentFrame) return;
  const Place at = CurrentPlace();
  macros.unknownUses.push_back(
      {std::string(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length), *at.file, at.line});
}

std::vector<std::string> SplitMacroArguments(std::string_view text, const Syntax& syntax) {
  const bool charConstants = syntax.lexical->charConstants;
  std::vector<std::string> args;
  std::string current;
  bool seen = false;  // a comma or any text: there is an argument list
  int parens = 0;     // open parentheses, where they group
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  while (i < text.size()) {
    char c = text[i];
    if (c == '<' && Trimmed(current).empty()) {
      // <...>: the text between, commas and blanks included.
      int depth = 1;
      ++i;
      while (i < text.size()) {
        if (text[i] == '<') ++depth;
        if (text[i] == '>' && --depth == 0) break;
        current += text[i++];
      }
      ++i;
      seen = true;
      continue;
    }
    if (c == '"' || (c == '\'' && !charConstants)) {
      size_t end = text.find(c, i + 1);
      if (end == std::string_view::npos) end = text.size() - 1;
      current.append(text.substr(i, end + 1 - i));
      i = end + 1;
      seen = true;
      continue;
    }
    if (c == '\'') {
      // A classic character constant: the quote, its character, and a
      // closing quote when one follows.
      size_t take = i + 1 < text.size() ? 2 : 1;
      if (i + 2 < text.size() && text[i + 2] == '\'') take = 3;
      current.append(text.substr(i, take));
      i += take;
      seen = true;
      continue;
    }
    if (c == '(' && syntax.parenthesesGroupArguments) ++parens;
    if (c == ')' && parens > 0) --parens;
    if (c == ',' && parens == 0) {
      args.push_back(Trimmed(current));
      current.clear();
      seen = true;
      ++i;
      continue;
    }
    if (c == ';') break;
    if (syntax.blankEndsOperand && IsBlank(c)) {
      // Blanks after a comma belong to the list; any other blank ends it.
      if (args.empty() || !current.empty()) break;
      ++i;
      continue;
    }
    current += c;
    seen = true;
    ++i;
  }
  if (seen) args.push_back(Trimmed(current));
  return args;
}

std::string SubstituteArguments(std::string_view line, const std::vector<std::string>& args,
                                std::string_view suffix, const Syntax& syntax) {
  std::string out;
  out.reserve(line.size() + 16);
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      char d = line[i + 1];
      if (syntax.argumentCount && d == syntax.argumentCount) {
        out += std::to_string(args.size());
        i += 2;
        continue;
      }
      if (d >= '0' && d <= '9') {
        size_t n = static_cast<size_t>(d - '0');
        if (n >= 1 && n <= args.size()) out += args[n - 1];
        i += 2;
        continue;
      }
      if (d == '@' || (d == '?' && syntax.questionSuffix)) {
        out += suffix;
        i += 2;
        continue;
      }
    }
    if (IsNameChar(c) && !std::isdigit(static_cast<unsigned char>(c)) &&
        (i == 0 || !IsNameChar(line[i - 1]))) {
      size_t end = i;
      while (end < line.size() && IsNameChar(line[end])) ++end;
      std::string_view word = line.substr(i, end - i);
      if (word.size() == 4 && std::toupper(static_cast<unsigned char>(word[0])) == 'N' &&
          std::toupper(static_cast<unsigned char>(word[1])) == 'A' &&
          std::toupper(static_cast<unsigned char>(word[2])) == 'R' &&
          std::toupper(static_cast<unsigned char>(word[3])) == 'G')
        out += std::to_string(args.size());
      else
        out.append(word);
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::string OperationWord(std::string_view line) {
  size_t i = 0;
  if (line.empty() || line[0] == '*' || line[0] == ';') return std::string();
  if (!IsBlank(line[0]) && line[0] != '.') {
    // The label field.
    while (i < line.size() && !IsBlank(line[i])) ++i;
  }
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '.') ++i;
  std::string word;
  while (i < line.size() && IsNameChar(line[i]))
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i++])));
  if (i < line.size() && !IsBlank(line[i]) && line[i] != ';') return std::string();
  return word;
}

}  // namespace mc6800
