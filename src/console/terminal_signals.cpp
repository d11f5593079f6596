/*
 * Keeps the screen in order across window resizes, stops and continues. The handlers record
 * resizes and continues in flags, which the program collects later through TakeResize and
 * TakeContinue. They send their escape sequences with write, which unlike stdio may be called from
 * a signal handler.
 */
#include "console/terminal_signals.h"

#include <unistd.h>

#include <csignal>

namespace mc6800 {

namespace {

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
constexpr int kSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction displaced[3];
bool installed = false;
int consoleFd = STDERR_FILENO;

void WriteConsole(const char* text, size_t size) {
  ssize_t written = write(consoleFd, text, size);
  (void)written;
}

void OnResize(int) {
  resized = 1;
}

void OnStop(int) {
  constexpr char kShowAndClear[] = "\x1b[?25h\r\x1b[K";
  WriteConsole(kShowAndClear, sizeof kShowAndClear - 1);
  // Stop as the default action would; the handler goes on after SIGCONT.
  signal(SIGTSTP, SIG_DFL);
  // SIGTSTP is blocked while its own handler runs, so the raised signal stops the program as
  // OnStop returns.
  raise(SIGTSTP);
}

void OnContinue(int) {
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // OnStop left the default action in place; without this a second Ctrl-Z would stop with the
  // cursor still hidden.
  sigaction(SIGTSTP, &sa, nullptr);
  constexpr char kHide[] = "\x1b[?25l";
  WriteConsole(kHide, sizeof kHide - 1);
  continued = 1;
}

}  // namespace

void InstallTerminalHandlers(int fd) {
  consoleFd = fd;
  resized = 0;
  continued = 0;
  void (*handlers[])(int) = {OnResize, OnStop, OnContinue};
  for (int i = 0; i < 3; ++i) {
    // The earlier action is kept for RestoreTerminalHandlers; a second install without a restore
    // between would save these handlers instead.
    sigaction(kSignals[i], nullptr, &displaced[i]);
    // A shell without job control has the program ignore SIGTSTP.
    if (displaced[i].sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = handlers[i];
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(kSignals[i], &sa, nullptr);
  }
  installed = true;
}

void RestoreTerminalHandlers() {
  if (!installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &displaced[i], nullptr);
  installed = false;
}

bool TakeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeContinue() {
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace mc6800
