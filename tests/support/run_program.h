// Runs the built assembler as a separate process in a given directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mc6800::test {

struct RunResult {
  int exitCode = -1;  // -1 when the process did not exit normally
  int signal = 0;     // the signal that ended it, 0 when none did
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs MC6800_EXE with the arguments in dir, standard input from /dev/null,
// standard output and error collected through pipes.
// `whileRunning`, when given, is called with the child's pid once started.
// A non-zero `addressSpaceLimit` caps the child's memory (RLIMIT_AS); a
// non-zero `fileSizeLimit` caps the size of every file it writes
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails as on a full
// device).
RunResult RunAssemblerProcess(const std::string& dir, const std::vector<std::string>& args,
                              int timeoutSeconds = 30,
                              const std::function<void(int)>& whileRunning = nullptr,
                              long long addressSpaceLimit = 0, long long fileSizeLimit = 0);

// Runs another program the same way: `program` (a path, or a name looked up
// along PATH) with the arguments in dir, standard input from /dev/null; its
// argv[0] is `program` as given.
RunResult RunProgramProcess(const std::string& program, const std::string& dir,
                            const std::vector<std::string>& args, int timeoutSeconds = 30);

// The path of an executable file `name` along PATH; empty when there is
// none.
std::string FindOnPath(const std::string& name);

}  // namespace mc6800::test
