// Macros and REPT blocks. A definition's lines are stored as they stand;
// an expansion is a source frame that reads them from memory, with the
// arguments put in as each line is read (\1 to \9, \@ a suffix of its own
// per expansion, NARG the number of arguments). Macro names are global and
// live for one pass; the listing pass defines them again as it reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asm/pass_state.h"
#include "asm/syntax.h"
#include "diag/report.h"
#include "source/memory_source.h"

namespace mc6800 {

struct MacroDef {
  std::string name;
  std::shared_ptr<const StoredLines> lines;
  std::string file;   // where the definition stands
  uint32_t line = 0;  // its MACRO line
};

// An operation word reported unknown, in case a macro of that name comes
// later.
struct UnknownUse {
  std::string name;
  std::string file;
  uint32_t line = 0;
};

struct MacroState {
  std::unordered_map<std::string, MacroDef> table;
  std::vector<UnknownUse> unknownUses;
  uint32_t expansions = 0;  // numbers \@
  uint64_t expandedLines = 0;
  uint64_t expandedBytes = 0;
};

extern MacroState macros;

void ResetMacros();

// The macro of that name (capitals), or nullptr.
const MacroDef* FindMacro(std::string_view name);

// MACRO on the current line, its name the line's label: the lines up to the
// matching ENDM are stored, not assembled.
void DefineMacro(PassState& ps);
// A call: the current token is the macro's name; the rest of the line is
// its arguments. The line is finished and the expansion opened after it.
void ExpandMacro(PassState& ps, const MacroDef& macro, const Syntax& syntax);
// REPT count: the lines up to the matching ENDR, count times.
void RepeatBlock(PassState& ps);
// The word of an operation field that is no instruction (error 103).
void NoteUnknownOperation();

// The arguments of a call as written after the name: separated by commas
// outside quotes and angle brackets; <...> gives its text without them. The
// list ends at ';' outside them, and where the syntax's operand ends at a
// blank, at a blank that does not follow a comma.
std::vector<std::string> SplitMacroArguments(std::string_view text, const Syntax& syntax);

// The text of a body line with the arguments put in: \1 to \9, \@ (and
// where the syntax says so \?) the suffix, NARG and the syntax's sign of
// the number of arguments.
std::string SubstituteArguments(std::string_view line, const std::vector<std::string>& args,
                                std::string_view suffix, const Syntax& syntax);

// The operation word of a raw line (capitals, without a leading '.'), empty
// when the line has none: what a stored block looks at to find its end.
std::string OperationWord(std::string_view line);

}  // namespace mc6800
