// Reading a whole file that has to be a plain regular file of bounded size:
// folders, FIFOs, devices and oversized files are refused before a byte is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallow {

/// How reading a file went.
enum class FileReadStatus {
  kOk,          ///< the bytes were read whole
  kMissing,     ///< no file at the path (or a folder on the way is missing)
  kNotRegular,  ///< a folder, FIFO, socket or device: never opened for reading
  kTooLarge,    ///< more bytes than the caller's limit
  kFailed,      ///< open, stat or read failed; `error_number` says why
};

struct FileReadResult {
  FileReadStatus status = FileReadStatus::kFailed;
  int error_number = 0;  ///< errno of a failed open, stat or read; 0 otherwise

  bool ok() const { return status == FileReadStatus::kOk; }
};

/// Reads the regular file at `path` (symbolic links followed) whole into `bytes`, at most `max_bytes`
/// bytes. The file is opened without blocking, so a FIFO or device put in the file's place is refused
/// instead of hanging the reader, and a file that claims or turns out to hold more than `max_bytes`
/// is refused without reading it all. Read errors are returned, never thrown. `bytes` is replaced
/// only on success.
FileReadResult ReadRegularFile(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>& bytes);

/// The same into a string, for text files.
FileReadResult ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string& text);

/// Whether `path` is a regular file of at most `max_bytes` bytes, found as ReadRegularFile would
/// (without blocking on a FIFO) but without reading it: kOk, or the reason it would be refused.
/// For files read later in parts, such as archives.
FileReadResult CheckRegularFile(const std::string& path, uint64_t max_bytes);

/// A short reason for a failed read, for messages: "no such file", "not a regular file",
/// "larger than N bytes", or the system's text for the error. Empty for kOk.
std::string DescribeFileRead(const FileReadResult& result, uint64_t max_bytes);

}  // namespace tallow
