// Fuzz target: settings file text indexed, searched and edited. Input: the
// file text, then NUL-separated section, name and value to look up and set.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <string>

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

  tallow::IniText ini{std::string(text)};
  ini.Find(section, name);
  if (!tallow::IsStorableSetting(section, name, value)) return 0;

  const size_t lines_before = std::count(ini.text().begin(), ini.text().end(), '\n');
  ini.Set(section, name, value);
  // What was set is what reads back, also from the written text read anew.
  if (ini.Find(section, name) != value) std::abort();
  const tallow::IniText reread{ini.text()};
  if (reread.Find(section, name) != value) std::abort();
  // Setting never drops a line.
  if (static_cast<size_t>(std::count(ini.text().begin(), ini.text().end(), '\n')) < lines_before) std::abort();
  return 0;
}
