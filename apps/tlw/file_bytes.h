// Reading whole input files into memory for the tool, with a size limit
// that keeps a stray huge file from being loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallow::tlw {

/// The largest file the tool reads: an archive cannot hold more.
inline constexpr uint64_t kMaxInputFileBytes = uint64_t{1} << 31;

/// Reads the regular file at `path` whole. False with a reason in *error
/// (when not null) when it cannot be opened or read, is not a regular file
/// (a FIFO is refused, not waited on), or is larger than kMaxInputFileBytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);

}  // namespace tallow::tlw
