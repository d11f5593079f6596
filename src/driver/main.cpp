#include <csignal>
#include <cstdio>

#include "console/user_break.h"
#include "driver/main_sequence.h"

int main(int argc, char** argv) {
  int code = mc6800::RunAssembler(argc, argv, stdout, stderr);
  // A run cut short by a signal ends by that signal, as other tools do.
  if (int signal = mc6800::BreakSignal()) {
    fflush(stdout);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return code;
}
