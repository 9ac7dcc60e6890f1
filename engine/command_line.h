// Parses the `tallow` command line into EngineOptions.
#pragma once

#include <string>
#include <vector>

#include "engine/engine_options.h"

namespace tallow {

/// Outcome of parsing: options, or a message for the user (exit status 2),
/// or a request for the usage text.
struct CommandLineResult {
  EngineOptions options;
  std::string error;   ///< non-empty: bad options
  bool help = false;
};

/// Parses the arguments after the program name. `default_game_dir` and
/// `default_config_dir` fill what the command line leaves out.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                   const std::string& default_game_dir,
                                   const std::string& default_config_dir);

/// The usage text printed by --help.
const char* UsageText();

}  // namespace tallow
