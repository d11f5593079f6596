#include "driver/settling_passes.h"

#include <cstdint>

#include "asm/assembly_pass.h"
#include "asm/mode_choices.h"
#include "console/console.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "diag/report.h"
#include "driver/module_reset.h"

namespace mc6800 {

namespace {

void ReleaseHeld(bool write) {
  ReleaseHeldOutput(write);
  ReleaseHeldErrorLines(write);
}

}  // namespace

void SettlingPasses() {
  // Each pass starts from the settings the options made.
  const uint16_t runFlags = run.RunFlags;
  const uint16_t listFlags = run.ListFlags;
  for (;;) {
    BeginChoicePass();
    HoldOutput();
    try {
      AssembleSource();
    } catch (...) {
      // A stop ends the run in this pass: what it wrote is shown.
      ReleaseHeld(true);
      throw;
    }
    const bool stands = ChoicePassStands();
    if (stands || modeChoices.passes >= kMaxSettlingPasses) {
      ReleaseHeld(true);
      if (!stands) ReportAt({}, Msg::PassesUnsettled);
      EndAssemblyPass();
      return;
    }
    ReleaseHeld(false);
    ResetForAnotherPass(runFlags, listFlags);
  }
}

}  // namespace mc6800
