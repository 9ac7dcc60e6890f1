// Opening an archive for the tool: which index format a file uses, and
// reading its index with a clear verdict for files that are not archives.
#pragma once

#include <string>
#include <string_view>

#include "resources/archive_index.h"

namespace tallow::tlw {

/// The format the engine reads the file with: the fixed index for the script
/// archives (a file name starting with "qz_data", any letter case), the
/// variable index for every other archive.
IndexFormat GuessIndexFormat(const std::string& path);

/// "fixed" or "variable" to the format; false for any other text.
bool ParseIndexFormat(std::string_view name, IndexFormat& format);

/// Reads the index of `path`. False, with a line on stderr naming the file
/// and the reason, when the file cannot be read or is no archive of that
/// format: shorter than its header, or a non-empty index that does not hold
/// together (counts, widths, offsets or sizes past the end of the file). An
/// archive with no entries is valid.
bool OpenArchive(const std::string& path, IndexFormat format, ArchiveIndex& index);

}  // namespace tallow::tlw
