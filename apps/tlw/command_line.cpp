/*
 * Splits an argument vector into positionals, valued options and a help flag, and reads bounded
 * decimal numbers. The first bad argument stops parsing and leaves its message in error.
 */
#include "apps/tlw/command_line.h"

#include <algorithm>
#include <charconv>

namespace tallow::tlw {

std::string CommandLine::Value(std::string_view option, std::string_view fallback) const {
  const auto it = values.find(option);
  return it == values.end() ? std::string(fallback) : it->second;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, std::span<const std::string_view> valued) {
  CommandLine line;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and the empty string count as positionals, as does everything after "--".
    if (options_ended || a.size() < 2 || a[0] != '-') {
      line.positional.push_back(a);
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
      if (i + 1 >= args.size()) {
        line.error = a + " needs a value";
        return line;
      }
      // A repeated option overwrites the earlier one, and the next argument is taken as the value
      // even if it starts with "-".
      line.values[a] = args[++i];
    } else {
      line.error = "unknown option " + a;
      return line;
    }
  }
  return line;
}

bool ParseNumber(std::string_view text, long long low, long long high, long long& value) {
  long long v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // from_chars takes a leading '-' but no '+' or spaces, and ptr != end rejects trailing text such
  // as "12x".
  if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high) return false;
  value = v;
  return true;
}

}  // namespace tallow::tlw
