// The options every reading command shares: the index format (guessed from
// the file name unless given) and the script key.
#pragma once

#include <string>

#include "apps/tlw/command_line.h"
#include "resources/archive_index.h"

namespace tallow::tlw {

struct ArchiveOptions {
  IndexFormat format = IndexFormat::Variable;
  std::string script_key;
};

/// Reads "--format" (default: GuessIndexFormat of `path`) and "--script-key"
/// (default: the built-in key). Returns an error message, empty when both
/// are good.
std::string ReadArchiveOptions(const CommandLine& line, const std::string& path, ArchiveOptions& options);

}  // namespace tallow::tlw
