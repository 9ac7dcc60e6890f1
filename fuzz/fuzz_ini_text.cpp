// Fuzz target: settings file text split, searched and edited. Input: the
// file text, then NUL-separated section, name and value to look up and set.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "resources/ini_text.h"

namespace {

/// The next NUL-separated piece of `rest` (all of it when there is no NUL).
std::string_view TakePiece(std::string_view& rest) {
  const size_t end = rest.find('\0');
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view text = TakePiece(rest);
  const std::string_view section = TakePiece(rest);
  const std::string_view name = TakePiece(rest);
  const std::string_view value = rest;

  std::vector<std::string> lines = tallow::SplitIniLines(text);
  // Joining and splitting again must give the same lines.
  if (tallow::SplitIniLines(tallow::JoinIniLines(lines)) != lines) std::abort();
  tallow::FindIniValue(lines, section, name);
  if (!tallow::IsStorableSetting(section, name, value)) return 0;

  const std::vector<std::string> before = lines;
  tallow::SetIniValue(lines, section, name, value);
  // What was set is what reads back, also after a trip through the file text.
  if (tallow::FindIniValue(lines, section, name) != std::string(value)) std::abort();
  const std::vector<std::string> reread = tallow::SplitIniLines(tallow::JoinIniLines(lines));
  if (tallow::FindIniValue(reread, section, name) != std::string(value)) std::abort();
  // Setting never drops a line.
  if (lines.size() < before.size()) std::abort();
  return 0;
}
