/*
 * Treats a script buffer as NUL-terminated lines: ScriptLineAt cuts one out, and
 * FindLineStartingWith hops from line start to line start, testing only each line's first byte.
 */
#include "script/script_lines.h"

#include <algorithm>
#include <cstring>

namespace tallow {

std::string_view ScriptLineAt(std::span<const uint8_t> script, size_t pos) {
  if (pos >= script.size()) return {};
  const char* begin = reinterpret_cast<const char*>(script.data()) + pos;
  const size_t left = script.size() - pos;
  const void* nul = std::memchr(begin, 0, left);
  return {begin, nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : left};
}

int32_t FindLineStartingWith(std::span<const uint8_t> script, int32_t position, char first) {
  size_t pos = static_cast<size_t>(std::max(position, 0));
  while (pos < script.size()) {
    if (static_cast<char>(script[pos]) == first) return static_cast<int32_t>(pos);
    // A last line with no NUL moves pos past the end, which ends the loop.
    pos += ScriptLineAt(script, pos).size() + 1;
  }
  return kNoScriptLine;
}

}  // namespace tallow
