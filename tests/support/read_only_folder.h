// A folder that no process of this user can write into for the life of the
// object, also when the tests run as root (who ignores permission bits).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tallow::test_support {

/// Makes `folder` unwritable: mode 0555 for an ordinary user, the immutable attribute for root
/// (which the file system must support; ok() tells). Undone when the object goes, so the folder
/// can be removed.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
    if (geteuid() != 0) {
      ok_ = chmod(folder_.c_str(), 0555) == 0;
      return;
    }
    ok_ = ChangeFlags(true);
  }
  ~ReadOnlyFolder() {
    if (!ok_) return;
    if (geteuid() != 0) {
      chmod(folder_.c_str(), 0755);
      return;
    }
    ChangeFlags(false);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  /// Whether the folder really is unwritable now.
  bool ok() const { return ok_; }

 private:
  bool ChangeFlags(bool immutable) {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool changed = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (changed) {
      flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      changed = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return changed;
  }

  std::string folder_;
  bool ok_ = false;
};

}  // namespace tallow::test_support
