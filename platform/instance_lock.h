// Keeps a second copy of the player from running against the same settings:
// an advisory lock on `tallow.lock` in the settings folder.
#pragma once

#include <string>

namespace tallow {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Acquired, HeldElsewhere, Failed };

  /// Creates `folder` when needed and takes the lock on its tallow.lock.
  /// HeldElsewhere when another process holds it; Failed (with `error`) when
  /// the folder or the file cannot be made.
  Result Acquire(const std::string& folder, std::string* error);

 private:
  int fd_ = -1;
};

}  // namespace tallow
