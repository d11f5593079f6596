// The user break: SIGINT, SIGTERM and SIGHUP only record the request; the
// run notices it at the next source line and ends as a cut-short run. A
// signal that was ignored when the program started stays ignored.
#pragma once

namespace mc6800 {

void InstallBreakHandlers();
void RestoreBreakHandlers();
// Ends the run with exit code 255 when a break was requested.
void CheckBreak();
// The signal that asked for the break, 0 when none did. The program ends by
// it once the run has unwound, so that a calling shell or make stops too.
int BreakSignal();

}  // namespace mc6800
