#include "driver/main_sequence.h"

#include <new>

#include "asm/assembly_pass.h"
#include "asm/mode_choices.h"
#include "console/console.h"
#include "core/limits.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "driver/exit_handler.h"
#include "driver/module_reset.h"
#include "driver/settling_passes.h"
#include "driver/startup.h"
#include "driver/syntax_choice.h"
#include "listing/listing_pass.h"
#include "symbols/cross_reference.h"

namespace mc6800 {

int RunAssembler(int argc, char** argv, FILE* out, FILE* con) {
  // Memory kept back for the exit handler, which must still close and
  // delete files after an allocation failed. It is never written, so it
  // costs no page until it is given back.
  struct Reserve {
    void* memory = ::operator new(256 * 1024);
    ~Reserve() { reset(); }
    void reset() {
      ::operator delete(memory);
      memory = nullptr;
    }
  } reserve;
  ResetModuleState(out, con, argc > 0 ? argv[0] : nullptr);
  int code = kExitClean;
  SyntaxGuess guess;
  try {
    StartUp(argc, argv);
    guess = ChooseSyntax();
    if (modeChoices.settling)
      SettlingPasses();
    else
      AssemblyPass();
    if (run.ErrorCount == 0 && (run.ListFlags & ListingWanted)) {
      StartListingPass();
      RunListingPass();
    }
    if (run.ErrorCount == 0 && (run.ListFlags & XrefWanted)) WriteCrossReference();
    run.RunFlags &= ~RunActive;
  } catch (const RunStop& stop) {
    code = stop.code;
  } catch (const std::bad_alloc&) {
    // A cut-short run: RunActive is still set.
    reserve.reset();
    ConReturn();
    Con("*** Out of memory\n");
    code = kExitOutOfMemory;
  }
  if (run.ErrorCount != 0) HintAtSyntax(guess);
  return ExitHandler(code);
}

}  // namespace mc6800
