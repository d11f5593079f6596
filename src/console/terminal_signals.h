// Window resizes and job control while the progress line is on the screen:
// SIGWINCH has the width read again; on SIGTSTP (Ctrl-Z) the cursor is shown
// and the line cleared before the program stops, and on SIGCONT the cursor
// is hidden again and the line redrawn.
#pragma once

namespace mc6800 {

// Installed only while the progress line may be drawn; fd is the console's.
void InstallTerminalHandlers(int fd);
void RestoreTerminalHandlers();
// Whether the window was resized, or the program continued after a stop,
// since the last call; each clears its flag.
bool TakeResize();
bool TakeContinue();

}  // namespace mc6800
