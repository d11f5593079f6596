// Runs the built assembler as a separate process in a given directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mc6800::test {

struct RunResult {
  int exitCode = -1;  // -1 when the process did not exit normally
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs MC6800_EXE with the arguments in dir, standard input from /dev/null.
// `whileRunning`, when given, is called with the child's pid once started.
// A non-zero `addressSpaceLimit` caps the child's memory (RLIMIT_AS); a
// non-zero `fileSizeLimit` caps the size of every file it writes
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails as on a full
// device).
RunResult RunAssemblerProcess(const std::string& dir, const std::vector<std::string>& args,
                              int timeoutSeconds = 30,
                              const std::function<void(int)>& whileRunning = nullptr,
                              long long addressSpaceLimit = 0, long long fileSizeLimit = 0);

}  // namespace mc6800::test
