// Replacing a file so that a crash or a full disk never leaves it half
// written: a temporary file in the same folder, flushed, then renamed over it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tallow {

/// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk and renames it over
/// `path`. Returns false on any failure, with one line on stderr naming the file and the reason; the
/// old file (if any) is then untouched and no temporary file is left behind. The folder must exist.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tallow
