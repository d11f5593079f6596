/*
 * Builds the text of a make rule from target and source names and puts it on disk in one step.
 * DependencyRule passes each name through MakeWord before joining them, and WriteDependencyFile
 * stores the finished text; both work only on their arguments, apart from the file system.
 */
#include "output/dependency_file.h"

#include <unistd.h>

#include "core/fd_io.h"
#include "output/file_placement.h"
#include "source/path_lookup.h"

namespace mc6800 {

DependencyFileState dependencyFile;

void ResetDependencyFile() {
  dependencyFile = {};
}

std::string MakeWord(std::string_view name) {
  std::string word;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ' || c == '\t' || c == '#') {
      // Backslashes right before the escaped character are doubled.
      for (size_t k = i; k > 0 && name[k - 1] == '\\'; --k) word += '\\';
      word += '\\';
    } else if (c == '$') {
      word += '$';
    }
    word += c;
  }
  return word;
}

std::string DependencyRule(const std::vector<std::string>& targets,
                           const std::vector<std::string>& sources) {
  std::string text;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (i) text += ' ';
    text += MakeWord(targets[i]);
  }
  text += ':';
  for (const std::string& source : sources) text += " " + MakeWord(source);
  text += '\n';
  // Starts at 1 to leave out the main source: target t with sources m and i gives "t: m i", a
  // blank line, then "i:".
  for (size_t i = 1; i < sources.size(); ++i) text += "\n" + MakeWord(sources[i]) + ":\n";
  return text;
}

bool WriteDependencyFile(const std::string& path, const std::string& text) {
  std::string temporary;
  int fd = CreateTemporaryFile(DirectoryOf(path) + "6800dXXXXXX.$$$", temporary);
  if (fd < 0) return false;
  bool written = WriteAll(fd, text.data(), text.size());
  if (::close(fd) != 0) written = false;
  // The old file stays untouched until the new one is complete; on failure only the temporary file
  // is removed.
  if (!written || !ReplaceFile(temporary.c_str(), path.c_str())) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string DefaultDependencyName(const std::string& codeFile) {
  size_t slash = codeFile.find_last_of('/');
  // A dot counts only inside the last path part and not as its first character: `a/b.bin` gives
  // `a/b.d`, but `a.x/b` gives `a.x/b.d` and `.b` gives `.b.d`.
  size_t dot = codeFile.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    return codeFile + ".d";
  return codeFile.substr(0, dot) + ".d";
}

}  // namespace mc6800
