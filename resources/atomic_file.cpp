#include "resources/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "resources/decimal.h"

namespace tallow {
namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

// What follows the replaced file's name in the name of its temporary file.
constexpr std::string_view kTemporaryMarker = ".tmp-";

// Reports one failure where the caller wants it; `error` 0 adds no system reason.
void Warn(const AtomicWriteOptions& options, const std::string& path, const char* what, int error) {
  std::string message = path + ": " + what;
  if (error != 0) message.append(": ").append(std::strerror(error));
  if (options.error) {
    *options.error = std::move(message);
    return;
  }
  std::cerr << "tallow: " << message << "\n";
}

// Follows `path` while it is a symbolic link, so that the write replaces the file the link leads
// to and the link itself stays. False with `error` set for a loop or an unreadable link.
bool FinalPath(const std::string& path, std::string& final_path, int& error) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      final_path = current.string();
      return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) {
      error = ec.value();
      return false;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  error = ELOOP;
  return false;
}

// Gives the new file the old one's owner (where allowed: only root may give a file away) and
// permission bits, so that replacing a private file does not make it readable to others.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
}

// Creates a temporary file beside `path` that did not exist before; -1 on failure.
int CreateTemporary(const std::string& path, std::string& temp_path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path;
    temp_path.append(kTemporaryMarker).append(std::to_string(getpid())).append("-").append(std::to_string(attempt));
    // 0666 lets the user's umask decide, as for any file the program creates.
    const int fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  const char* folder = parent.empty() ? "." : parent.c_str();
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes like WriteAll; when a test asks for a fault, stops with EIO once `fail_after` bytes
// (or all of them, when fewer) are in the file.
bool WriteWithFault(int fd, std::span<const uint8_t> bytes, const std::optional<size_t>& fail_after) {
  if (!fail_after) return WriteAll(fd, bytes);
  if (!WriteAll(fd, bytes.first(std::min(*fail_after, bytes.size())))) return false;
  errno = EIO;
  return false;
}

// The parts of a temporary file's name "<name>.tmp-<pid>-<n>"; false for any other name.
bool ParseTemporaryName(std::string_view entry, std::string_view& name, pid_t& pid) {
  const size_t marker = entry.rfind(kTemporaryMarker);
  if (marker == std::string_view::npos || marker == 0) return false;
  const std::string_view rest = entry.substr(marker + kTemporaryMarker.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) {
    return false;
  }
  // Longer than any process id: not one of ours.
  if (dash > 9) return false;
  name = entry.substr(0, marker);
  pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
  return pid > 0;
}

// Whether process `pid` still runs (for a process of another user as well).
bool ProcessRuns(pid_t pid) {
  if (pid == getpid()) return false;
  return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

size_t RemoveStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view name)>& is_target) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name;
    pid_t pid = 0;
    if (!ParseTemporaryName(entry->d_name, name, pid) || !is_target(name) || ProcessRuns(pid)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) stale.push_back(path);
  }
  closedir(dir);
  size_t removed = 0;
  for (const std::string& path : stale) removed += unlink(path.c_str()) == 0 ? 1 : 0;
  return removed;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options) {
  std::string target = path;
  int link_error = 0;
  if (options.follow_links && !FinalPath(path, target, link_error)) {
    Warn(options, path, "cannot follow the link", link_error);
    return false;
  }
  struct stat old {};
  const bool replacing = lstat(target.c_str(), &old) == 0;
  if (replacing && S_ISLNK(old.st_mode)) {
    Warn(options, path, "a symbolic link, left as it is", 0);
    return false;
  }
  if (replacing && !S_ISREG(old.st_mode)) {
    Warn(options, path, "not a regular file, left as it is", 0);
    return false;
  }
  std::string temp_path;
  const int fd = CreateTemporary(target, temp_path);
  if (fd < 0) {
    Warn(options, path, "cannot create a temporary file", errno);
    return false;
  }
  const char* failed = nullptr;
  int error = 0;
  if (replacing && !KeepOwnerAndMode(fd, old)) {
    failed = "cannot keep the file's permissions";
    error = errno;
  } else if (!WriteWithFault(fd, bytes, options.fail_after_bytes)) {
    failed = "cannot write";
    error = errno;
  } else if (options.flush && fsync(fd) != 0) {
    failed = "cannot flush to disk";
    error = errno;
  }
  if (close(fd) != 0 && !failed) {
    failed = "cannot close";
    error = errno;
  }
  if (!failed && std::rename(temp_path.c_str(), target.c_str()) != 0) {
    failed = "cannot replace";
    error = errno;
  }
  if (failed) {
    unlink(temp_path.c_str());
    Warn(options, path, failed, error);
    return false;
  }
  if (options.flush) SyncFolder(target);
  return true;
}

}  // namespace tallow
