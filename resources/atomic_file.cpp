#include "resources/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace tallow {
namespace {

void Warn(const std::string& path, const char* what, int error) {
  std::cerr << "tallow: " << path << ": " << what << ": " << std::strerror(error) << "\n";
}

// Creates a temporary file beside `path` that did not exist before; -1 on failure.
int CreateTemporary(const std::string& path, std::string& temp_path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path;
    temp_path.append(".tmp-").append(std::to_string(getpid())).append("-").append(std::to_string(attempt));
    // 0666 lets the user's umask decide, as for any file the program creates.
    const int fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options) {
  std::string temp_path;
  const int fd = CreateTemporary(path, temp_path);
  if (fd < 0) {
    Warn(path, "cannot create a temporary file", errno);
    return false;
  }
  const char* failed = nullptr;
  int error = 0;
  if (!WriteWithFault(fd, bytes, options.fail_after_bytes)) {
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
  if (!failed && std::rename(temp_path.c_str(), path.c_str()) != 0) {
    failed = "cannot replace";
    error = errno;
  }
  if (failed) {
    unlink(temp_path.c_str());
    Warn(path, failed, error);
    return false;
  }
  if (options.flush) SyncFolder(path);
  return true;
}

}  // namespace tallow
