#include "script/interpreter.h"

#include <algorithm>
#include <cstring>

#include "resources/name_case.h"
#include "resources/script_store.h"
#include "script/command_keywords.h"

namespace tallow {

namespace {

// The line that starts at `pos` in `bytes`, without its NUL.
std::string_view LineAt(std::span<const uint8_t> bytes, size_t pos) {
  const char* begin = reinterpret_cast<const char*>(bytes.data()) + pos;
  const size_t left = bytes.size() - pos;
  const void* nul = std::memchr(begin, 0, left);
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : left;
  return {begin, len};
}

template <size_t N>
void CopyName(std::array<char, N>& dst, std::string_view src) {
  const size_t n = std::min(src.size(), N - 1);
  std::memcpy(dst.data(), src.data(), n);
  dst[n] = '\0';
}

}  // namespace

Interpreter::Interpreter(ScriptStore& scripts, ExpressionContext& expressions, ScriptHost& host)
    : scripts_(scripts), expressions_(expressions), host_(host) {}

void Interpreter::ResetTransientState() {
  state.CharDelay = 1;
  state.FastReveal = false;
  state.WaitKind = 0;
  state.PauseTimer = 0;
  state.InteractionMode = 0;
}

int32_t Interpreter::FindLineStartingWith(int32_t position, char first) const {
  const auto bytes = scripts_.story();
  size_t pos = static_cast<size_t>(std::max(position, 0));
  while (pos < bytes.size()) {
    if (static_cast<char>(bytes[pos]) == first) return static_cast<int32_t>(pos);
    pos += LineAt(bytes, pos).size() + 1;
  }
  return kNoLine;
}

bool Interpreter::GoToLabel(std::string_view name) {
  const auto bytes = scripts_.story();
  for (size_t pos = 0; pos < bytes.size(); ++pos) {
    if (bytes[pos] != ':') continue;
    const std::string_view rest = LineAt(bytes, pos + 1);
    if (!NamesEqualIgnoreCase(rest, name)) continue;
    scripts_.ReadPos = static_cast<int32_t>(pos + 1 + rest.size() + 1);
    scripts_.NeedLine = true;
    return true;
  }
  return false;
}

void Interpreter::RunScriptStep() {
  for (;;) {
    if (scripts_.NeedLine) {
      if (!FetchLine()) return;
      if (Dispatch() == Flow::Yield) return;
      continue;
    }
    if (RunTextLine() == Flow::Yield) return;
  }
}

// Copies the next line into LineBuffer. Returns false when the script has
// ended (after returning to a caller, if there is one).
bool Interpreter::FetchLine() {
  state.InstantLine = false;
  state.LineStartPos = scripts_.ReadPos;
  state.LinePos = 0;
  const auto bytes = scripts_.story();
  if (scripts_.ReadPos < 0 || static_cast<size_t>(scripts_.ReadPos) >= bytes.size()) {
    if (state.CallDepth > 0) ReturnFromScript();
    return false;
  }
  const std::string_view line = LineAt(bytes, static_cast<size_t>(scripts_.ReadPos));
  scripts_.ReadPos += static_cast<int32_t>(line.size() + 1);
  const size_t kept = std::min(line.size(), static_cast<size_t>(kLineBufferSize - 1));
  std::memcpy(state.LineBuffer.data(), line.data(), kept);
  state.LineBuffer[kept] = '\0';
  if (kept < line.size()) host_.Warn("script line longer than 2047 bytes; the rest is dropped");
  return true;
}

// The end of a called script returns to its caller as `end` does, restoring
// the caller's name too, so that a save made afterwards names the right script.
void Interpreter::ReturnFromScript() {
  --state.CallDepth;
  const CallFrame& frame = state.CallStack[state.CallDepth];
  const std::string name(frame.script.data());
  const int32_t return_pos = frame.return_pos;
  if (host_.LoadScript(name, 1)) {
    scripts_.ReadPos = return_pos;
    scripts_.NeedLine = true;
    CopyName(state.CurrentScriptName, name);
  }
}

void Interpreter::SkipBlock() {
  const std::string_view line(state.LineBuffer.data());
  if (line.size() < 2 || line[1] != ':') {
    scripts_.ReadPos = FindLineStartingWith(scripts_.ReadPos, '}');
    return;
  }
  // "{:name(...": jump to the "}:name" line that closes the named block.
  std::string_view name = line.substr(2);
  name = name.substr(0, name.find('('));
  const auto bytes = scripts_.story();
  for (size_t pos = static_cast<size_t>(scripts_.ReadPos); pos + 1 < bytes.size(); ++pos) {
    if (bytes[pos] != '}' || bytes[pos + 1] != ':') continue;
    if (NamesEqualIgnoreCase(LineAt(bytes, pos + 2), name)) {
      scripts_.ReadPos = static_cast<int32_t>(pos);
      return;
    }
  }
  scripts_.ReadPos = kNoLine;
}

Interpreter::Flow Interpreter::Dispatch() {
  for (;;) {
    char* line = state.LineBuffer.data();
    const std::string_view text(line);
    if (text.empty()) {
      host_.BlankLine();
      return Flow::Continue;
    }
    switch (text[0]) {
      case '!':
        ExecuteAssignment(text.substr(1), expressions_);
        return Flow::Continue;
      case ':':
      case ';':
      case '}':
        return Flow::Continue;
      case '{':
        SkipBlock();
        return Flow::Continue;
      case '\\':
      case '~':
      case '+':
        state.WaitKind = text[0] == '\\' ? 1 : (text[0] == '~' ? 4 : 5);
        host_.ClickWaitStarted(state.WaitKind);
        return Flow::Yield;
      case '=':
        if (state.SkipState != 0) return Flow::Continue;
        state.WaitKind = 2;
        host_.ClickWaitStarted(2);
        return Flow::Yield;
      case '>':
        host_.NameLine(text.substr(1));
        return Flow::Continue;
      case '*':
      case '@': {
        const int opcode = LookupCommand(text.substr(1));
        if (opcode < 0) return Flow::Continue;
        const int result = host_.ExecuteCommand(opcode, std::span<char>(line, kLineBufferSize));
        if (result == 1) return Flow::Yield;
        if (result == 2) continue;
        return Flow::Continue;
      }
      default:
        scripts_.NeedLine = false;
        return Flow::Continue;
    }
  }
}

// A text line is handed to the message window whole; the step ends at its
// end unless skipping.
Interpreter::Flow Interpreter::RunTextLine() {
  host_.TextLine(std::string_view(state.LineBuffer.data() + state.LinePos));
  scripts_.NeedLine = true;
  state.InstantLine = false;
  return state.SkipState != 0 ? Flow::Continue : Flow::Yield;
}

}  // namespace tallow
