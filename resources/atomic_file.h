// Replacing a file so that a crash or a full disk never leaves it half
// written: a temporary file in the same folder, flushed, then renamed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
  /// False: a symbolic link at `path` is never followed nor replaced; the
  /// write is refused. For files whose folder others may have filled, where
  /// a planted link would make a write replace a file elsewhere.
  bool follow_links = true;
};

/// Writes `bytes` to a new temporary file beside `path` ("<path>.tmp-<pid>-<n>"), flushes it to the
/// disk and renames it over `path`. When `path` is a symbolic link (or a chain of them), the file it
/// leads to is the one replaced and the link stays, unless `options.follow_links` is false. A file that is replaced keeps its permission bits (and its owner,
/// where the process may set it); a new file gets 0666 less the umask. Something that is not a
/// regular file (a folder, FIFO, device) is never replaced. Returns false on any failure, with one
/// line on stderr (or in `options.error`) naming the file and the reason; the old file (if any) is
/// then untouched and no temporary file is left behind. The folder must exist.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options = {});

/// Removes what writes of killed processes left in `folder`: regular files named as
/// WriteFileAtomically names its temporary files, "<name>.tmp-<pid>-<n>" for a `name` that
/// `is_target` accepts, whose process <pid> no longer runs. A temporary file of this process's own
/// id is stale too (a write never leaves one behind once its call returns; the id was an earlier
/// process's): so call it while no write of this process is under way. Links, folders and other
/// names are left alone. Returns how many files were removed.
size_t RemoveStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view name)>& is_target);

}  // namespace tallow
