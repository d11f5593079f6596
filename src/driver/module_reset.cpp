#include "driver/module_reset.h"

#include "asm/assembly_pass.h"
#include "console/console.h"
#include "console/progress.h"
#include "core/run_state.h"
#include "diag/message_file.h"
#include "diag/report.h"
#include "listing/listing_pass.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "source/source_input.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

void ResetModuleState(FILE* out, FILE* con, const char* argv0) {
  run = RunState{};
  InitConsole(out, con, argv0);
  InitProgress();
  ResetDiagnostics();
  ReserveMessageFileHandle();
  ResetSourceModule();
  ResetSymbols();
  ResetCodeFile();
  ResetAddressOutputs();
  ResetAssemblyModule();
  ResetListingModule();
}

}  // namespace mc6800
