// The single-instance lock: flock on a private file per settings folder.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tallow {

namespace {

// A lock file removed between our open and our flock is retried; a handful of
// tries is more than any real race needs.
constexpr int kLockAttempts = 8;

// FNV-1a: a stable 64-bit name for a path; collisions between two settings
// folders of one user are not a practical concern.
uint64_t HashPath(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The settings folder as one spelling: absolute, links resolved as far as it
// exists (it may not exist yet), no trailing separator.
std::string CanonicalFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (!ec) path = resolved;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string LockFolder(const std::string& runtime_folder) {
  if (!runtime_folder.empty() && runtime_folder.front() == '/') return runtime_folder + "/tallow";
  return "/tmp/tallow-" + std::to_string(geteuid());
}

// Makes the lock folder when needed and checks that it is ours alone: in a
// shared place such as /tmp another user could have put a link or a folder of
// their own there first.
bool PrepareLockFolder(const std::string& folder, std::string* error) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    if (error) *error = "cannot use " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
    if (error) *error = folder + " is not a private folder of this user; it is not used for the lock";
    return false;
  }
  return true;
}

// Whether `path` still names the file open as `fd`.
bool NameStillLeadsTo(const std::string& path, int fd) {
  struct stat by_name {};
  struct stat open_file {};
  if (stat(path.c_str(), &by_name) != 0 || fstat(fd, &open_file) != 0) return false;
  return by_name.st_dev == open_file.st_dev && by_name.st_ino == open_file.st_ino;
}

}  // namespace

std::string InstanceLockPath(const std::string& config_folder, const std::string& runtime_folder) {
  char name[24];
  std::snprintf(name, sizeof name, "%016llx.lock",
                static_cast<unsigned long long>(HashPath(CanonicalFolder(config_folder))));
  return LockFolder(runtime_folder) + "/" + name;
}

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still held: a process that opened the old file meanwhile
  // finds, once it gets the lock, that the name no longer leads to it.
  unlink(path_.c_str());
  close(fd_);
}

InstanceLock::Result InstanceLock::Acquire(const std::string& config_folder, const std::string& runtime_folder,
                                           std::string* error) {
  if (!PrepareLockFolder(LockFolder(runtime_folder), error)) return Result::Failed;
  const std::string path = InstanceLockPath(config_folder, runtime_folder);
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
      return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      if (error) *error = "cannot lock " + path + ": " + std::strerror(errno);
      close(fd);
      return busy ? Result::HeldElsewhere : Result::Failed;
    }
    if (NameStillLeadsTo(path, fd)) {
      fd_ = fd;
      path_ = path;
      return Result::Acquired;
    }
    close(fd);  // the holder removed it as we opened it: take the new one
  }
  if (error) *error = "cannot lock " + path + ": it keeps being replaced";
  return Result::Failed;
}

}  // namespace tallow
