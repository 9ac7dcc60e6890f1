#include "script/interpreter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "resources/name_case.h"
#include "resources/script_store.h"
#include "script/command_keywords.h"
#include "script/inline_tags.h"

namespace tallow {

namespace {

// System variables the loop writes.
constexpr int kAutoLevelVar = 26;
constexpr int kLineStateVar = 164;

// The marks of message text (Shift-JIS pairs).
constexpr uint8_t kMarkLead = 0x81;
constexpr uint8_t kPageEndNoRecord = 0xA5;  // ▼
constexpr uint8_t kNewPageAtOnce = 0xA4;    // ▽
constexpr uint8_t kClickWait = 0xAC;        // 〓
constexpr uint8_t kStringMark = 0x90;       // ＄
// Drawn but kept out of the backlog: ◆ § √.
constexpr uint8_t kNotLoggedSecond[] = {0x9F, 0x98, 0xE3};
// "＄０".."＄９": the full-width digits' second bytes.
constexpr uint8_t kDigitZero = 0x4F;
constexpr uint8_t kDigitNine = 0x58;
constexpr int kDefaultPause = 10;
// A command that keeps rewriting its own line would never let the step end.
constexpr int kMaxRewrites = 1000;

template <size_t N>
void CopyText(std::array<char, N>& dst, std::string_view src) {
  src = WholeSjisCharacters(src, N - 1);
  std::memcpy(dst.data(), src.data(), src.size());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(src.size()), dst.end(), '\0');
}

bool IsDigitSecondByte(uint8_t b) { return b >= kDigitZero && b <= kDigitNine; }

}  // namespace

Interpreter::Interpreter(ScriptStore& scripts, ExpressionContext& expressions, ScriptHost& host)
    : scripts_(scripts), expressions_(expressions), host_(host) {}

// --- Positions, labels, calls ------------------------------------------------

void Interpreter::ResetTransientState() {
  state.CharDelay = 1;
  state.FastReveal = false;
  state.WaitKind = 0;
  state.PauseTimer = 0;
  state.InteractionMode = 0;
  host_.HomeTextCursor();
}

int32_t Interpreter::FindLineStartingWith(int32_t position, char first) const {
  return tallow::FindLineStartingWith(scripts_.story(), position, first);
}

bool Interpreter::GoToLabel(std::string_view name) {
  const int32_t after = scripts_.FindLabel(name);
  if (after < 0) return false;
  scripts_.ReadPos = after;
  scripts_.NeedLine = true;
  return true;
}

void Interpreter::SetCurrentScriptName(std::string_view name) {
  CopyText(state.CurrentScriptName, name.substr(0, name.find('\0')));
}

bool Interpreter::PushCaller() {
  if (state.CallDepth < 0 || state.CallDepth >= kCallStackSize) {
    host_.Warn("call refused: scripts are already nested " + std::to_string(kCallStackSize) + " deep");
    return false;
  }
  CallFrame& frame = state.CallStack[static_cast<size_t>(state.CallDepth)];
  frame.script = state.CurrentScriptName;
  frame.script.back() = '\0';
  frame.return_pos = scripts_.ReadPos;
  return true;
}

// The end of a called script returns to its caller as `end` does, restoring
// the caller's name too, so that a save made afterwards names the right script.
void Interpreter::ReturnFromCall() {
  if (state.CallDepth <= 0) return;
  state.CallDepth = std::min(state.CallDepth, kCallStackSize) - 1;
  const CallFrame& frame = state.CallStack[static_cast<size_t>(state.CallDepth)];
  const std::string name(frame.script.data(), strnlen(frame.script.data(), frame.script.size()));
  const int32_t return_pos = frame.return_pos;
  if (!host_.LoadScript(name, 1)) {
    host_.Warn("cannot return to the calling script \"" + name + "\"");
    return;
  }
  scripts_.ReadPos = return_pos;
  scripts_.NeedLine = true;
  SetCurrentScriptName(name);
}

// --- The line loop -------------------------------------------------------------

void Interpreter::RunScriptStep() {
  int trace_budget = state.TraceMode ? 1 : 0;
  int32_t lines_left = kLinesPerStep;
  const uint32_t instant_changes = host_.InstantSceneChanges();
  for (;;) {
    if (state.TraceMode && --trace_budget < 0) {
      scripts_.NeedLine = true;
      state.HoldCounter = -1;
      return;
    }
    if (scripts_.NeedLine) {
      // A loop that never waits hands the thread back now and then, before
      // its next line, so that input, the close question and the run time
      // still come through; the next step goes on where this one stopped.
      if (--lines_left < 0 || host_.QuitPending() || host_.InstantSceneChanges() != instant_changes) return;
      state.InstantLine = false;
      state.LineStartPos = scripts_.ReadPos;
      state.LinePos = 0;
      if (scripts_.ReadPos < 0 || scripts_.ReadPos >= scripts_.story_size) {
        ReturnFromCall();
        return;
      }
      FetchLine();
      if (Dispatch() == Flow::Yield) return;
      if (scripts_.NeedLine) continue;
    }
    if (RunText() == Flow::Yield) return;
  }
}

// Copies the next line into LineBuffer; a line too long for it is cut at a
// character boundary, with a warning, and a lead byte left alone at its end
// is dropped. Every line passes here: a line that fits and cannot end in half
// a character (its last byte is no lead byte) is copied as it is, and the
// bytes behind the new NUL are cleared up to the next NUL: what the previous
// line left there (the buffer past the NUL is otherwise kept clear, so this
// is the previous line's length at most).
void Interpreter::FetchLine() {
  const auto bytes = scripts_.story();
  const std::string_view line = ScriptLineAt(bytes, static_cast<size_t>(scripts_.ReadPos));
  scripts_.ReadPos += static_cast<int32_t>(line.size() + 1);
  if (line.size() > kLineBufferSize - 1) {
    CopyText(state.LineBuffer, line);
    host_.Warn("script line longer than " + std::to_string(kLineBufferSize - 1) + " bytes; the rest is dropped");
    return;
  }
  if (!line.empty() && IsSjisLeadByte(static_cast<uint8_t>(line.back()))) {
    CopyText(state.LineBuffer, line);
    return;
  }
  char* buffer = state.LineBuffer.data();
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\0';
  for (size_t i = line.size() + 1; i < state.LineBuffer.size() && buffer[i] != '\0'; ++i) buffer[i] = '\0';
}

Interpreter::Flow Interpreter::Dispatch() {
  for (int rewrites = 0;; ++rewrites) {
    bool again = false;
    const Flow flow = DispatchOnce(again);
    if (!again) return flow;
    if (rewrites == kMaxRewrites) {
      host_.Warn("a command kept rewriting its line; going on with the next line");
      return Flow::Continue;
    }
  }
}

Interpreter::Flow Interpreter::DispatchOnce(bool& again) {
  state.LineBuffer.back() = '\0';  // whatever a command wrote, the line ends in the buffer
  char* line = state.LineBuffer.data();
  if (line[0] == '\0') {
    host_.NextRow(false);
    return Flow::Continue;
  }
  switch (line[0]) {
    case '!':
      // The assignment reads up to the line's NUL itself.
      ExecuteAssignment(std::string_view(line + 1, state.LineBuffer.size() - 1), expressions_);
      return Flow::Continue;
    case ':':
    case ';':
    case '}':
      return Flow::Continue;
    case '{':
      SkipBlock();
      return Flow::Continue;
    case '\\':
      return PageEndLine(1);
    case '~':
      return PageEndLine(4);
    case '+':
      return PageEndLine(5);
    case '=':
      if (Skipping()) return Flow::Continue;
      return PageEndLine(2);
    case '>':
      return NameLine();
    case '*':
    case '@': {
      // No keyword holds a NUL, so none matches past the line's end: the
      // rest of the buffer may be passed without measuring the line.
      const int opcode = LookupCommand(std::string_view(line + 1, state.LineBuffer.size() - 1));
      if (opcode < 0) return Flow::Continue;
      const int result = host_.ExecuteCommand(opcode, std::span<char>(state.LineBuffer));
      if (result == 1) return Flow::Yield;
      again = result == 2;
      return Flow::Continue;
    }
    default:
      scripts_.NeedLine = false;
      return Flow::Continue;
  }
}

// The wait lines. "\" and "~" record the page; "=" records a provisional
// page whose slot the next record takes again.
Interpreter::Flow Interpreter::PageEndLine(int kind) {
  state.WaitKind = kind;
  state.FastReveal = false;
  host_.ComputeAutoWait();
  if (kind == 1 || kind == 4) host_.RecordPageSnapshot(false);
  if (kind == 2) host_.RecordPageSnapshot(true);
  return Flow::Yield;
}

Interpreter::Flow Interpreter::NameLine() {
  const bool window_layout = S(kFullScreenLayoutVar) == 0;
  if (!host_.MessageWindowShown() && window_layout) host_.StartNewPage();
  if (!window_layout) {
    // Full-screen text has no plate: the name is printed as text at once.
    state.LinePos = 1;
    state.InstantLine = true;
    scripts_.NeedLine = false;
    return Flow::Continue;
  }
  const auto* line = reinterpret_cast<const uint8_t*>(state.LineBuffer.data());
  std::string_view name(state.LineBuffer.data() + 1);
  if (line[1] == kMarkLead && line[2] == kStringMark && line[3] != 0 && IsDigitSecondByte(line[4])) {
    name = expressions_.vars.String(line[4] - kDigitZero);
  }
  if (name.size() > kNameBufferSize - 1) host_.Warn("speaker name longer than 63 bytes; it is cut");
  CopyText(state.NameBuffer, name);
  const std::string_view kept(state.NameBuffer.data());
  host_.AppendBacklog(kept);
  host_.CommitBacklogLine();
  host_.ShowSpeakerName(kept);
  scripts_.NeedLine = true;
  return Flow::Continue;
}

// "{" skips to the next "}" line; "{:name(..." skips to the "}:name" line
// that closes the named block, so that named blocks may hold plain ones.
void Interpreter::SkipBlock() {
  const std::string_view line(state.LineBuffer.data());
  if (line.size() < 2 || line[1] != ':') {
    scripts_.ReadPos = FindLineStartingWith(scripts_.ReadPos, '}');
    return;
  }
  std::string_view name = line.substr(2);
  name = name.substr(0, name.find('('));
  const auto bytes = scripts_.story();
  for (size_t pos = static_cast<size_t>(std::max(scripts_.ReadPos, 0)); pos + 1 < bytes.size(); ++pos) {
    if (bytes[pos] != '}' || bytes[pos + 1] != ':') continue;
    if (NamesEqualIgnoreCase(ScriptLineAt(bytes, pos + 2), name)) {
      scripts_.ReadPos = static_cast<int32_t>(pos);
      return;
    }
  }
  scripts_.ReadPos = kNoLine;
}

// --- Text lines ------------------------------------------------------------------

Interpreter::Flow Interpreter::RunText() {
  scripts_.NeedLine = false;
  // A restored game brings these buffers back whole: each still ends in a NUL.
  state.LineBuffer.back() = '\0';
  state.ExpansionBuffer.back() = '\0';
  for (;;) {
    const size_t at = static_cast<size_t>(state.ExpansionText);
    if (at < state.ExpansionBuffer.size() && state.ExpansionBuffer[at] != '\0') {
      if (ExpansionCharacter() == Flow::Yield) return Flow::Yield;
      continue;
    }
    if (state.LinePos < 0 || state.LinePos >= kLineBufferSize) state.LinePos = kLineBufferSize - 1;
    bool handled = false;
    const Flow flow = TextMark(handled);
    if (handled) {
      if (flow == Flow::Yield) return Flow::Yield;
      if (scripts_.NeedLine) return Flow::Continue;
      continue;
    }
    if (Character() == Flow::Yield) return Flow::Yield;
  }
}

// The marks that are not characters. Sets `handled` when the byte at
// LinePos was one.
Interpreter::Flow Interpreter::TextMark(bool& handled) {
  const auto* line = reinterpret_cast<const uint8_t*>(state.LineBuffer.data());
  const size_t pos = static_cast<size_t>(state.LinePos);
  const uint8_t b = line[pos];
  const uint8_t next = b != 0 ? line[pos + 1] : 0;
  handled = true;
  switch (b) {
    case '\0':
      return EndOfLine();
    case '%':
      return Pause();
    case '\\':
      return PageEndMark(true);
    case '[':
      return InlineTagAt();
    case '<':
      return Ruby();
    default:
      break;
  }
  if (b == kMarkLead) {
    switch (next) {
      case kPageEndNoRecord:
        return PageEndMark(false);
      case kNewPageAtOnce:
        host_.CommitBacklogLine();
        host_.StartNewPage();
        scripts_.NeedLine = true;
        return Flow::Yield;
      case kClickWait:
        ClickWaitMark();
        return Flow::Yield;
      case kStringMark: {
        // "＄０".."＄９" insert a string variable; the four bytes go either way.
        const uint8_t digit_lead = line[pos + 2];
        const uint8_t digit = digit_lead != 0 ? line[pos + 3] : 0;
        if (IsDigitSecondByte(digit)) InsertText(expressions_.vars.String(digit - kDigitZero));
        state.LinePos += digit_lead == 0 ? 2 : (digit == 0 ? 3 : 4);
        return Flow::Continue;
      }
      default:
        break;
    }
  }
  handled = false;
  return Flow::Continue;
}

void Interpreter::SetPause(int32_t ticks, std::string_view what) {
  if (ticks < 0) {
    host_.Warn(std::string(what) + " with a negative length: no pause");
    ticks = 0;
  }
  if (!Skipping()) state.PauseTimer = ticks;
}

// "%n": a pause of n ticks; "%" alone or "%0" pause 10 and keep what follows.
Interpreter::Flow Interpreter::Pause() {
  ++state.LinePos;
  size_t used = 0;
  int n = ParseLeadingInt(std::string_view(state.LineBuffer.data() + state.LinePos), &used);
  if (n != 0) {
    state.LinePos += static_cast<int32_t>(used);
  } else {
    n = kDefaultPause;
  }
  SetPause(n, "pause mark");
  return Flow::Yield;
}

// "\" and "▼": the page ends here and the rest of the line is dropped.
Interpreter::Flow Interpreter::PageEndMark(bool snapshot) {
  host_.CommitBacklogLine();
  state.WaitKind = 1;
  host_.ComputeAutoWait();
  scripts_.NeedLine = true;
  state.FastReveal = false;
  if (snapshot) host_.RecordPageSnapshot(false);
  return Flow::Yield;
}

// "〓": a click wait that keeps the text; the line goes on after the click
// unless the mark opened it.
void Interpreter::ClickWaitMark() {
  state.WaitKind = 2;
  host_.ComputeAutoWait();
  if (state.LinePos == 0) {
    scripts_.NeedLine = true;
  } else {
    state.LinePos += 2;
  }
  state.FastReveal = false;
}

Interpreter::Flow Interpreter::InlineTagAt() {
  const size_t open = static_cast<size_t>(state.LinePos);
  const std::string_view rest(state.LineBuffer.data() + open + 1);
  const InlineTagMatch match = MatchInlineTag(rest);
  const std::string_view argument = TagArgument(match.argument);
  bool ends_step = false;
  switch (match.tag) {
    case InlineTag::Picture:
    case InlineTag::Sprite:
      host_.PictureTag(argument);
      break;
    case InlineTag::Background:
      host_.BackgroundTag(argument);
      break;
    case InlineTag::RemoveSprites:
      host_.RemoveSpritesTag(argument);
      break;
    case InlineTag::NarrowAdvance:
      host_.SetWideAdvance(false);
      break;
    case InlineTag::WideAdvance:
      host_.SetWideAdvance(true);
      break;
    case InlineTag::Colour:
      host_.ColourTag(ParseLeadingInt(argument));
      break;
    case InlineTag::Wait:
      SetPause(ParseLeadingInt(argument), "wait tag");
      ends_step = true;
      break;
    case InlineTag::Voice:
      host_.VoiceTag(argument);
      break;
    case InlineTag::Delay: {
      const int n = ParseLeadingInt(argument);
      if (n < 0) host_.Warn("delay tag with a negative value: normal speed");
      state.CharDelay = n < 0 ? 1 : n;
      break;
    }
    case InlineTag::Expression: {
      char value[16];
      std::snprintf(value, sizeof value, "%d", static_cast<int>(EvaluateExpression(argument, expressions_)));
      InsertText(value);
      break;
    }
    case InlineTag::StringVariable: {
      const int n = ParseLeadingInt(argument);
      if (n >= 0 && n <= 9) InsertText(expressions_.vars.String(n));
      break;
    }
    case InlineTag::Unknown:
      break;
  }
  const size_t close = rest.find(']');
  if (close == std::string_view::npos) {
    scripts_.NeedLine = true;
  } else {
    state.LinePos = static_cast<int32_t>(open + 1 + close + 1);
  }
  return ends_step ? Flow::Yield : Flow::Continue;
}

// "<ruby>": drawn over the next character, kept out of the grid and the log.
Interpreter::Flow Interpreter::Ruby() {
  const size_t start = static_cast<size_t>(state.LinePos) + 1;
  const std::string_view rest(state.LineBuffer.data() + start);
  const size_t close = rest.find('>');
  const std::string_view ruby = rest.substr(0, close);
  host_.DrawRuby(ruby);
  state.LinePos = static_cast<int32_t>(start + ruby.size() + (close == std::string_view::npos ? 0 : 1));
  return Flow::Continue;
}

Interpreter::Flow Interpreter::EndOfLine() {
  S(kLineStateVar) = 0;
  host_.CommitBacklogLine();
  scripts_.NeedLine = true;
  host_.NextRow(true);
  state.InstantLine = false;
  return Skipping() ? Flow::Continue : Flow::Yield;
}

Interpreter::Flow Interpreter::Character() {
  const char* line = state.LineBuffer.data() + state.LinePos;
  const auto b = static_cast<uint8_t>(line[0]);
  if (b >= 0x20 && b <= 0x7E) {
    host_.AppendBacklog(std::string_view(line, 1));
    host_.PutChar(std::string_view(line, 1), 1);
    ++state.LinePos;
    return YieldAfterCharacter() ? Flow::Yield : Flow::Continue;
  }
  if (line[1] == '\0') {
    host_.Warn("a two-byte character is cut off at the end of the line; it is dropped");
    ++state.LinePos;
    return Flow::Continue;
  }
  const std::string_view pair(line, 2);
  const auto second = static_cast<uint8_t>(line[1]);
  const bool logged = b != kMarkLead || std::find(std::begin(kNotLoggedSecond), std::end(kNotLoggedSecond),
                                                  second) == std::end(kNotLoggedSecond);
  if (logged) host_.AppendBacklog(pair);
  host_.PutChar(pair, 2);
  state.LinePos += 2;
  return YieldAfterCharacter() ? Flow::Yield : Flow::Continue;
}

// One character of inserted text: a printable ASCII byte alone, anything
// else with the byte after it.
Interpreter::Flow Interpreter::ExpansionCharacter() {
  const char* text = state.ExpansionBuffer.data() + state.ExpansionText;
  const auto b = static_cast<uint8_t>(text[0]);
  const int width = (b >= 0x20 && b <= 0x7E) ? 1 : 2;
  if (width == 2 && text[1] == '\0') {
    host_.Warn("inserted text ends in half a character; it is dropped");
    ++state.ExpansionText;
    return Flow::Continue;
  }
  const std::string_view character(text, static_cast<size_t>(width));
  host_.AppendBacklog(character);
  host_.PutChar(character, width);
  state.ExpansionText += width;
  return YieldAfterCharacter() ? Flow::Yield : Flow::Continue;
}

bool Interpreter::YieldAfterCharacter() {
  if (state.InstantLine || state.CharDelay == 0 || state.FastReveal || Skipping()) return false;
  if (!host_.CharByCharText() && S(kAutoLevelVar) == 0) return false;
  state.PauseTimer = state.CharDelay <= 1 ? 0 : state.CharDelay - 1;
  return true;
}

void Interpreter::DropInsertedText() {
  state.ExpansionBuffer.back() = '\0';
  const auto end = std::find(state.ExpansionBuffer.begin(), state.ExpansionBuffer.end(), '\0');
  state.ExpansionText = static_cast<int32_t>(end - state.ExpansionBuffer.begin());
}

void Interpreter::InsertText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() > kExpansionBufferSize - 1) host_.Warn("inserted text longer than 63 bytes; it is cut");
  CopyText(state.ExpansionBuffer, text);
  state.ExpansionText = 0;
}

}  // namespace tallow
