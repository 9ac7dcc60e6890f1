// Whole-file reads through a non-blocking descriptor checked with fstat.
#include "resources/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tallow {
namespace {

// A read-only descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { Reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  /// Closes the descriptor held, if any, and takes `fd`.
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

FileReadResult Result(FileReadStatus status, int error_number = 0) { return {status, error_number}; }

// Reads from `fd` until the end of the file, appending to `out`. A file may be
// longer than fstat said (it grows, or it is a /proc file that reports 0), so
// the limit is checked on what arrives, one byte past it being enough to tell.
template <typename Buffer>
FileReadResult ReadToEnd(int fd, uint64_t size_hint, uint64_t max_bytes, Buffer& out) {
  out.resize(static_cast<size_t>(size_hint) + 1);  // room for the byte that shows growth
  size_t filled = 0;
  for (;;) {
    if (filled == out.size()) {
      if (filled > max_bytes) return Result(FileReadStatus::kTooLarge);
      const uint64_t ceiling = max_bytes < UINT64_MAX ? max_bytes + 1 : max_bytes;
      const uint64_t grown = std::min<uint64_t>(ceiling, uint64_t{out.size()} * 2 + 4096);
      out.resize(static_cast<size_t>(grown));
    }
    const ssize_t got = read(fd, out.data() + filled, out.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Result(FileReadStatus::kFailed, errno);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (filled > max_bytes) return Result(FileReadStatus::kTooLarge);
  out.resize(filled);
  return Result(FileReadStatus::kOk);
}

// Opens `path` for reading without blocking and checks what it is. On kOk,
// `size` holds the size fstat gave and `file` owns the open descriptor.
FileReadResult OpenRegular(const std::string& path, uint64_t max_bytes, Descriptor& file, uint64_t& size) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  file.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Result(FileReadStatus::kMissing, error);
    return Result(FileReadStatus::kFailed, error);
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Result(FileReadStatus::kFailed, errno);
  if (!S_ISREG(info.st_mode)) return Result(FileReadStatus::kNotRegular);
  size = static_cast<uint64_t>(info.st_size);
  if (size > max_bytes) return Result(FileReadStatus::kTooLarge);
  return Result(FileReadStatus::kOk);
}

template <typename Buffer>
FileReadResult ReadInto(const std::string& path, uint64_t max_bytes, Buffer& out) {
  Descriptor file;
  uint64_t size = 0;
  const FileReadResult opened = OpenRegular(path, max_bytes, file, size);
  if (!opened.ok()) return opened;
  Buffer bytes;
  const FileReadResult result = ReadToEnd(file.get(), size, max_bytes, bytes);
  if (result.ok()) out = std::move(bytes);
  return result;
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>& bytes) {
  return ReadInto(path, max_bytes, bytes);
}

FileReadResult ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string& text) {
  return ReadInto(path, max_bytes, text);
}

FileReadResult CheckRegularFile(const std::string& path, uint64_t max_bytes) {
  Descriptor file;
  uint64_t size = 0;
  return OpenRegular(path, max_bytes, file, size);
}

std::string DescribeFileRead(const FileReadResult& result, uint64_t max_bytes) {
  switch (result.status) {
    case FileReadStatus::kOk:
      return "";
    case FileReadStatus::kMissing:
      return "no such file";
    case FileReadStatus::kNotRegular:
      return "not a regular file";
    case FileReadStatus::kTooLarge:
      return "larger than " + std::to_string(max_bytes) + " bytes";
    case FileReadStatus::kFailed:
      break;
  }
  return result.error_number != 0 ? std::strerror(result.error_number) : "cannot be read";
}

}  // namespace tallow
