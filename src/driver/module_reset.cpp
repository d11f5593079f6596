/*
 * Sets the program's shared state back to a known start, at two depths. One reset covers a whole
 * run; the other undoes what an assembly pass changed and then reopens the source, so that the
 * next pass can begin at once.
 */
#include "driver/module_reset.h"

#include "asm/assembly_pass.h"
#include "asm/expr.h"
#include "console/console.h"
#include "console/progress.h"
#include "core/run_state.h"
#include "diag/message_file.h"
#include "diag/report.h"
#include "driver/options.h"
#include "listing/listing_pass.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "output/dependency_file.h"
#include "source/file_numbers.h"
#include "source/source_input.h"
#include "source/source_stack.h"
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
  ResetDependencyFile();
  ResetAssemblyModule();
  ResetListingModule();
}

void ResetForAnotherPass(uint16_t runFlags, uint16_t listFlags) {
  run.RunFlags = runFlags;
  run.ListFlags = listFlags;
  run.ErrorCount = run.WarningCount = 0;
  run.LineCount = 0;
  run.CodeByteCount = 0;
  ResetSourceInput();
  fileNames = {};
  ResetSymbols();
  // These names were checked and put in capitals when the options were read. EnterDefine is called
  // directly because DefineFromOption would append to the vector being walked here.
  for (const std::string& name : options.Defines) EnterDefine(name);
  DiscardCode();
  ResetExpressionModule();
  OpenSourceFile(options.MainFileName, std::nullopt);
}

}  // namespace mc6800
