// Keeps a second copy of the player from running against the same settings:
// an advisory lock on a file in the user's runtime folder, named after the settings folder.
#pragma once

#include <string>

namespace tallow {

/// Where the lock of `config_folder` lives: "<runtime_folder>/tallow/<16 hex digits>.lock", the
/// digits a hash of the folder's absolute path with links resolved, so that every spelling of one
/// folder shares one lock. `runtime_folder` is $XDG_RUNTIME_DIR; when that is empty or relative,
/// "/tmp/tallow-<uid>" stands for "<runtime_folder>/tallow". The settings folder itself is never
/// touched, so a read-only one still plays.
std::string InstanceLockPath(const std::string& config_folder, const std::string& runtime_folder);

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Acquired, HeldElsewhere, Failed };

  /// Takes the lock InstanceLockPath names, making its folder (mode 0700) when needed. The lock
  /// file is removed again when the lock is released, so none pile up.
  /// HeldElsewhere when another process (or another InstanceLock) holds it; Failed (with `error`)
  /// when the lock file cannot be made, or its folder is a link or belongs to another user.
  Result Acquire(const std::string& config_folder, const std::string& runtime_folder, std::string* error);

 private:
  int fd_ = -1;
  std::string path_;  ///< the lock file, while held
};

}  // namespace tallow
