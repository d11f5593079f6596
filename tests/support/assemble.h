// Assembles a small source in this process, in a fresh temporary directory,
// and gives back what the run produced.
#pragma once

#include <string>
#include <vector>

namespace mc6800::test {

struct AssemblyResult {
  int exitCode = -1;
  std::string out;   // standard output
  std::string err;   // standard error (the diagnostic lines)
  std::string code;  // the code file prog.bin (or prog.cmd), empty when none
  bool codeFileExists = false;
  std::vector<std::string> filesLeft;  // every file in the directory afterwards
  // The diagnostic numbers in the order reported, with their line numbers:
  // "136@3" for error 136 at line 3 (of any file), "1@2" for warning 1.
  std::vector<std::string> diagnostics;
};

struct SourceFile {
  std::string name;
  std::string text;
};

// Runs `6800 <args> prog` with prog.asm holding `source` (and extra files).
AssemblyResult Assemble(const std::string& source, const std::vector<std::string>& args = {".B"},
                        const std::vector<SourceFile>& extra = {});

// "86 41" for the bytes 0x86 0x41.
std::string Hex(const std::string& bytes);

// Whether diagnostics of the "N@L" form hold an error, and the exit code
// they give (7 errors, 1 warnings only, 0 none).
bool HasError(const std::vector<std::string>& diags);
int ExitFor(const std::vector<std::string>& diags);
// The numbers of diagnostics of the "N@L" form without their lines
// ("136@5" gives "136"), for reports whose line does not matter.
std::vector<std::string> DiagnosticNumbers(const std::vector<std::string>& diags);
// The number of bytes in a text such as "86 41".
size_t ByteCount(const std::string& hex);

// Assembles source and checks its diagnostics, exit code and code bytes, and
// that errText (when not empty) appears on standard error. A run with errors
// keeps no code file, so there the number of bytes emitted is checked by a
// last line that reports 100 unless the location counter has advanced by
// exactly that much from $0100.
void ExpectAssembly(const std::string& source, const std::string& bytes,
                    const std::vector<std::string>& diags, const std::string& errText);

}  // namespace mc6800::test
