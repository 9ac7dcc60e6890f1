// Replacing a file so that a crash or a full disk never leaves it half
// written: a temporary file in the same folder, flushed, then renamed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tallow {

/// How one atomic write departs from the default (flushed, no fault). Passed
/// by the caller, so nothing outside the call can change how a write behaves.
struct AtomicWriteOptions {
  /// False skips the flush to the disk. For benchmarks only: a crash of the
  /// process still leaves the old or the new file whole, but a crash of the
  /// machine may lose the new contents.
  bool flush = true;
  /// For tests only: the write fails with an I/O error once this many bytes
  /// have reached the temporary file, as a failing or full disk would.
  std::optional<size_t> fail_after_bytes;
  /// When not null, a failure's message ("PATH: what failed: why") goes here instead of stderr, for
  /// callers that decide themselves whether and how often to report it.
  std::string* error = nullptr;
};

/// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk and renames it over
/// `path`. When `path` is a symbolic link (or a chain of them), the file it leads to is the one
/// replaced and the link stays. A file that is replaced keeps its permission bits (and its owner,
/// where the process may set it); a new file gets 0666 less the umask. Something that is not a
/// regular file (a folder, FIFO, device) is never replaced. Returns false on any failure, with one
/// line on stderr (or in `options.error`) naming the file and the reason; the old file (if any) is
/// then untouched and no temporary file is left behind. The folder must exist.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options = {});

}  // namespace tallow
