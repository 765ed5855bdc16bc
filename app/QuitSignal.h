#pragma once
// SIGINT and SIGTERM ask the run to end; the frame loop then quits the way a closed window does, so the
// game's quitting save runs under its usual conditions, headless or in a window. Installed before the
// window exists, these handlers are the only ones: the window library leaves handlers it finds in place.
// A second signal ends the process at once, for a run that hangs while it quits.
namespace app {

void InstallQuitSignals();
// The signal that asked the run to end, or 0.
int QuitSignal();
// "SIGINT", "SIGTERM" or the number.
const char* QuitSignalName(int signal);

}  // namespace app
