/*
 * Starts `xdg-open` on an address through `posix_spawnp` with an explicit argument vector. The
 * returned process ids are later polled without blocking and removed once finished.
 */
#include "platform/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>

extern char** environ;

namespace tallow {

pid_t LaunchDesktopOpen(std::string_view address) {
  std::string program = "xdg-open";
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

void ReapFinishedOpeners(std::vector<pid_t>& children) {
  // `waitpid` with `WNOHANG` returns 0 while the child still runs. Both a reaped child and an
  // error return non-zero, so both are dropped.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace tallow
