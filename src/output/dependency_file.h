// --deps: a make rule naming the files a clean run read, so that make knows
// when to run the assembler again. The outputs the run wrote depend on the
// main source and every include file opened; each include file also gets a
// rule of its own without prerequisites, so that make goes on when one has
// been deleted (as gcc's -MD -MP and GNU as's --MD do).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/run_state.h"

namespace mc6800 {

struct DependencyFileState {
  bool wanted = false;
  OptName name;  // --deps=FILE; none: the code file's name with ".d"
};

extern DependencyFileState dependencyFile;

void ResetDependencyFile();

// A file name as make reads it in a rule: blanks, '#' and '\' before them
// escaped with '\', '$' doubled.
std::string MakeWord(std::string_view name);

// The rule's text: targets, then the sources; the first source is the main
// file, the others get empty rules.
std::string DependencyRule(const std::vector<std::string>& targets,
                           const std::vector<std::string>& sources);

// Writes the text under `path` (through a temporary file beside it); false
// when it cannot be written.
bool WriteDependencyFile(const std::string& path, const std::string& text);

// The default name: `codeFile` with its extension (after the last dot of
// the last path part) replaced by ".d".
std::string DefaultDependencyName(const std::string& codeFile);

}  // namespace mc6800
