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
};

/// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk and renames it over
/// `path`. Returns false on any failure, with one line on stderr naming the file and the reason; the
/// old file (if any) is then untouched and no temporary file is left behind. The folder must exist.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options = {});

}  // namespace tallow
