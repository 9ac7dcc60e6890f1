// The options every reading command shares: the index format (guessed from
// the file name unless given) and the script key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tlw/command_line.h"
#include "resources/archive_index.h"

namespace tallow::tlw {

struct ArchiveOptions {
  IndexFormat format = IndexFormat::Variable;
  std::string script_key;
  bool key_given = false;  ///< --script-key was on the command line
};

/// Reads "--format" (default: GuessIndexFormat of `path`) and "--script-key"
/// (default: the built-in key, until OpenArchiveWithKey looks at the
/// archive). Returns an error message, empty when both are good.
std::string ReadArchiveOptions(const CommandLine& line, const std::string& path, ArchiveOptions& options);

/// The start of a command on exactly one ARCHIVE: parses `args` (options with values named in
/// `valued`), prints `usage` for --help, and reads the archive options. Returns the exit status
/// when the command is done already (0 after the usage; 2, with "tlw NAME: error" and the usage,
/// for bad arguments), nullopt to go on with `line` and `options`.
std::optional<int> StartOneArchiveCommand(const char* name, const char* usage, const std::vector<std::string>& args,
                                          std::span<const std::string_view> valued, CommandLine& line,
                                          ArchiveOptions& options);

/// OpenArchive of `path`; then, for a script archive (fixed format) read
/// without a key given, the key of its scripts (ChooseScriptKey), so that
/// a game's own key needs no option.
bool OpenArchiveWithKey(const std::string& path, ArchiveOptions& options, ArchiveIndex& index);

}  // namespace tallow::tlw
