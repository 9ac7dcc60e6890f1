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

  /// Creates `folder` when needed and takes the lock on its tallow.lock.
  /// Returns false when another process holds it (or the file cannot be made).
  bool Acquire(const std::string& folder);

 private:
  int fd_ = -1;
};

}  // namespace tallow
