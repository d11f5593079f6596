/*
 * Records an interrupting signal and ends the run later, when CheckBreak is next called, so the
 * handler does nothing but store a number. RestoreBreakHandlers puts the earlier actions back.
 */
#include "console/user_break.h"

#include <csignal>

#include "core/limits.h"
#include "core/run_stop.h"

namespace mc6800 {

namespace {

volatile sig_atomic_t breakSignal = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction displaced[3];
bool installed = false;

void OnBreak(int signal) {
  breakSignal = signal;
}

}  // namespace

void InstallBreakHandlers() {
  breakSignal = 0;
  struct sigaction sa {};
  sa.sa_handler = OnBreak;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], nullptr, &displaced[i]);
    // A signal already ignored stays ignored, as SIGHUP is under nohup.
    if (displaced[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &sa, nullptr);
  }
  installed = true;
}

void RestoreBreakHandlers() {
  if (!installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &displaced[i], nullptr);
  installed = false;
}

void CheckBreak() {
  if (breakSignal) EndRun(kExitBreak);
}

int BreakSignal() {
  return breakSignal;
}

}  // namespace mc6800
