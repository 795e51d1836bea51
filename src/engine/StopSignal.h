#pragma once

namespace engine {

// SIGTERM and SIGINT ask the game to close as a window close does: the runtime ends its
// run at the next frame and lets the scene keep what must survive. Installed once by the
// program; a signal handler only sets a flag.
void installStopSignalHandlers();
bool stopSignalled();
// Tests raise the signal themselves and put the flag back afterwards.
void clearStopSignal();

} // namespace engine
