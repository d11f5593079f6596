// libFuzzer's initialiser: the runs name the message file beside the build's
// assembler, passed in MC6800_PROGRAM.
#include <cstdlib>

#include "fuzz/fuzz_assembler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* program = std::getenv("MC6800_PROGRAM");
  SetFuzzProgramPath(program ? program : MC6800_DEFAULT_PROGRAM);
  return 0;
}
