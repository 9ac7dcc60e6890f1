/*
 * Gathers the options shared by single-archive commands. StartOneArchiveCommand parses the
 * arguments and fills ArchiveOptions through ReadArchiveOptions. OpenArchiveWithKey then opens the
 * archive and may replace the default key with the archive's own.
 */
#include "apps/tlw/archive_options.h"

#include <cstdio>

#include "apps/tlw/archive_open.h"
#include "resources/script_key_choice.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

std::string ReadArchiveOptions(const CommandLine& line, const std::string& path, ArchiveOptions& options) {
  options.format = GuessIndexFormat(path);
  // An explicit --format overrides the name guess, and an unknown word is an error rather than a
  // fallback.
  if (line.Has("--format") && !ParseIndexFormat(line.Value("--format"), options.format)) {
    return "--format must be fixed or variable";
  }
  options.key_given = line.Has("--script-key");
  // Without --script-key the built-in key is stored and key_given stays false, so
  // OpenArchiveWithKey can still swap it.
  options.script_key = line.Value("--script-key", kDefaultScriptKey);
  if (!IsValidScriptKey(options.script_key)) return "--script-key takes exactly 5 printable ASCII characters";
  return "";
}

std::optional<int> StartOneArchiveCommand(const char* name, const char* usage, const std::vector<std::string>& args,
                                          std::span<const std::string_view> valued, CommandLine& line,
                                          ArchiveOptions& options) {
  line = ParseCommandLine(args, valued);
  // Help is honoured only when parsing succeeded; with a parse error, the error and the usage go
  // to stderr with status 2.
  if (line.help && line.error.empty()) {
    std::fputs(usage, stdout);
    return 0;
  }
  std::string error = line.error;
  if (error.empty() && line.positional.size() != 1) error = "give exactly one ARCHIVE";
  // This runs only when exactly one positional is present, so positional[0] is in range.
  if (error.empty()) error = ReadArchiveOptions(line, line.positional[0], options);
  if (error.empty()) return std::nullopt;
  std::fprintf(stderr, "tlw %s: %s\n%s", name, error.c_str(), usage);
  return 2;
}

bool OpenArchiveWithKey(const std::string& path, ArchiveOptions& options, ArchiveIndex& index) {
  if (!OpenArchive(path, options.format, index)) return false;
  // A key given by the user, or any variable-format archive, keeps the current key.
  if (!options.key_given && options.format == IndexFormat::Fixed) options.script_key = ChooseScriptKey(index).key;
  return true;
}

}  // namespace tallow::tlw
