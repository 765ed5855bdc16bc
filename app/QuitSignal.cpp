#include "app/QuitSignal.h"

#include <csignal>

namespace app {

namespace {
// A signal handler may only store to a flag of this kind.
volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) { received = signal; }
}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the first signal asks nicely, the second meets the default action.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int QuitSignal() { return received; }

const char* QuitSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace app
