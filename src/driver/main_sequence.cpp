#include "driver/main_sequence.h"

#include <new>

#include "asm/assembly_pass.h"
#include "console/console.h"
#include "driver/exit_handler.h"
#include "driver/run_state.h"
#include "driver/run_stop.h"
#include "driver/startup.h"

namespace mc6800 {

int RunAssembler(int argc, char** argv, FILE* out, FILE* con) {
  run = RunState{};
  InitConsole(out, con, argc > 0 ? argv[0] : nullptr);
  int code = 0;
  try {
    StartUp(argc, argv);
    AssemblyPass();
    run.RunFlags &= ~RunActive;
  } catch (const RunStop& stop) {
    code = stop.code;
  } catch (const std::bad_alloc&) {
    // A cut-short run: RunActive is still set.
    ConReturn();
    Con("*** Out of memory\n");
    code = kOutOfMemoryExitCode;
  }
  return ExitHandler(code);
}

}  // namespace mc6800
