// The tool's small command-line parser: options with values, flags and
// positional arguments, shared by every subcommand.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow::tlw {

struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> values;  ///< option -> the last value given
  bool help = false;                                       ///< "--help" or "-h" was given
  std::string error;                                       ///< empty when the arguments parsed

  bool Has(std::string_view option) const { return values.find(option) != values.end(); }
  /// The option's value, or `fallback` when it was not given.
  std::string Value(std::string_view option, std::string_view fallback = {}) const;
};

/// Splits `args`. Options named in `valued` take the next argument as their
/// value; "--help" and "-h" set `help`; "--" makes every later argument
/// positional; any other argument starting with "-" (but "-" alone) is an
/// unknown option and sets `error`, as does a valued option at the end.
CommandLine ParseCommandLine(const std::vector<std::string>& args, std::span<const std::string_view> valued);

/// Reads a whole decimal number in [low, high]; false for anything else.
bool ParseNumber(std::string_view text, long long low, long long high, long long& value);

}  // namespace tallow::tlw
