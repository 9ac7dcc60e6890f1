// Starting the desktop's opener (xdg-open) for an address, without a shell.
#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace tallow {

/// Starts `xdg-open` with `address` as its one argument (an argument
/// vector, no shell) and does not wait for it. Returns the child's process
/// id, or -1 when the program could not be started.
pid_t LaunchDesktopOpen(std::string_view address);

/// Collects the openers in `children` that have finished, removing them, so
/// that none stays behind as a zombie process.
void ReapFinishedOpeners(std::vector<pid_t>& children);

}  // namespace tallow
