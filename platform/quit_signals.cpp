// The quit signals' handlers and the flag they set.
#include "platform/quit_signals.h"

#include <signal.h>

#include <array>
#include <csignal>

namespace tallow {

namespace {

// The one static flag of the program: a signal handler can reach nothing
// else, and may only store into a volatile sig_atomic_t.
volatile std::sig_atomic_t g_quit_signal = 0;

extern "C" void NoteQuitSignal(int) { g_quit_signal = 1; }

}  // namespace

bool InstallQuitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted waits come back on their own: the loops poll the flag.
  action.sa_flags = SA_RESTART;
  bool all = true;
  for (const int signal_number : std::array{SIGTERM, SIGINT, SIGHUP}) {
    if (sigaction(signal_number, &action, nullptr) != 0) all = false;
  }
  return all;
}

bool QuitSignalArrived() { return g_quit_signal != 0; }

}  // namespace tallow
