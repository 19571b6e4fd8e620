// SIGTERM, SIGHUP and SIGINT (a kill, the session closing, Ctrl+C) end the game through its own
// shutdown rather than on the spot: the handler only raises a flag, which the message loop reads on
// every pass.
#pragma once

namespace platform {

// Installs the handlers (once is enough; again is harmless).
void CatchTerminationSignals();
// A signal asked the program to end.
bool TerminationRequested();

}  // namespace platform
