// The user break: SIGINT, SIGTERM and SIGHUP only record the request; the
// run notices it at the next source line and ends as a cut-short run.
#pragma once

namespace mc6800 {

void InstallBreakHandlers();
void RestoreBreakHandlers();
// Ends the run with exit code 255 when a break was requested.
void CheckBreak();

}  // namespace mc6800
