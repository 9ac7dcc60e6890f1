/*
 * Locates jump targets by byte offsets. ParseScriptTarget splits a chain or call argument inside
 * its line, and IfTargetStart finds what follows an if condition. CaseStart walks a "{"…"}"
 * construct using the interpreter's line search. None of them keeps state.
 */
#include "script/script_jumps.h"

#include <algorithm>

#include "script/command_keywords.h"
#include "script/interpreter.h"

namespace tallow {

ScriptTarget ParseScriptTarget(std::string_view line, size_t offset, size_t limit) {
  if (offset >= line.size()) return {};
  const std::string_view arg = line.substr(offset);
  // limit counts line bytes, so offset 7 with limit 100 scans at most 93 argument bytes; end
  // starts at 1, so a leading blank or ":" stays in the name.
  const size_t last = limit > offset ? std::min(arg.size(), limit - offset) : 0;
  size_t end = 1;
  while (end < last && arg[end] != ' ' && arg[end] != ':') ++end;
  end = std::min(end, arg.size());
  ScriptTarget target{arg.substr(0, end), {}};
  if (end < last && arg[end] == ':') target.label = arg.substr(end + 1);
  return target;
}

size_t IfTargetStart(std::string_view line) {
  const size_t arg = CommandArgumentOffset(kCmdIf);
  const std::string_view head = line.substr(0, std::min(line.size(), kIfTargetBytes));
  if (arg > head.size()) return std::string_view::npos;
  const size_t close = head.find(')', arg);
  if (close == std::string_view::npos) return std::string_view::npos;
  const size_t target = head.find_first_not_of(' ', close + 1);
  return target == std::string_view::npos ? std::string_view::npos : target;
}

int32_t CaseStart(const Interpreter& interpreter, int32_t read_pos, int32_t v) {
  constexpr int32_t kNoLine = Interpreter::kNoLine;
  const int32_t close = interpreter.FindLineStartingWith(read_pos, '}');
  if (close == kNoLine) return v < 0 ? read_pos : kNoLine;
  const int32_t end = close + 2;  // the line after a one-byte "}" line
  int32_t p = read_pos;
  // Runs v + 1 times, each time finding the next "{" before the construct's end; v = 1 returns the
  // line after the second "{".
  for (int32_t i = 0; i <= v; ++i) {
    const int32_t open = interpreter.FindLineStartingWith(p, '{');
    if (open == kNoLine || open + 2 > end) return end;
    p = open + 2;
  }
  return v < 0 ? read_pos : p;
}

}  // namespace tallow
