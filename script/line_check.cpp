// Story lines checked against their own script, as the interpreter reads them.
#include "script/line_check.h"

#include <algorithm>

#include "resources/name_case.h"
#include "script/choice_table.h"
#include "script/command_keywords.h"
#include "script/interpreter.h"
#include "script/script_jumps.h"
#include "script/script_lines.h"

namespace tallow {

namespace {

// An `if` may run a command that is itself an `if`; deeper than this, a
// line that keeps nesting is not followed.
constexpr int kMaxIfDepth = 4;

// Each mark below is this lead byte followed by the byte named; CheckText tests the two bytes
// together.
constexpr uint8_t kMarkLead = 0x81;
constexpr uint8_t kPageEndNoRecord = 0xA5;  // ▼
constexpr uint8_t kNewPageAtOnce = 0xA4;    // ▽
// After this mark CheckText advances four bytes instead of two, so the following pair is never
// read as text.
constexpr uint8_t kStringMark = 0x90;       // ＄

// The commands whose argument names something of the game.
bool NamesSomething(int opcode) {
  // The arguments of these opcodes go to out_->names for resolving; kCmdAnim is handled in
  // CheckCommand, whose name starts at another offset.
  switch (opcode) {
    case kCmdGra: case kCmdGrb: case kCmdBg: case kCmdSpr: case kCmdChar: case kCmdOvr:
    case kCmdPartsload: case kCmdDirect: case kCmdWipeset: case kCmdCv: case kCmdSe: case kCmdSeloop:
    case kCmdMusic: case kCmdMovie: case kCmdEffect: case kCmdRoll: case kCmdClickmap:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Evaluation problems go through Problem, so they are deduplicated with the line's other findings;
// the lambda holds this, so a copy of the checker would report into the original.
StoryLineChecker::StoryLineChecker(std::function<std::string(std::string_view)> text_to_utf8)
    : expressions_{vars_, random_, [this](std::string_view message) { Problem(std::string(message)); }, {}},
      text_to_utf8_(std::move(text_to_utf8)) {}

void StoryLineChecker::Check(std::span<const uint8_t> script, int32_t line_start, LineFindings& out) {
  script_ = script;
  out_ = &out;
  // Remembered so that Problem drops only repeats within this line; the same message from an
  // earlier line is added again.
  line_problems_ = out.problems.size();
  std::string_view line = ScriptLineAt(script, static_cast<size_t>(line_start));
  // Searches for blocks, cjmp and choices start here, at the byte after this line's NUL: a 12-byte
  // line at 100 gives 113.
  next_line_ = line_start + static_cast<int32_t>(line.size()) + 1;
  if (line.size() > kLineBufferSize - 1) {
    Problem("script line longer than " + std::to_string(kLineBufferSize - 1) + " bytes; the rest is dropped");
    line = WholeSjisCharacters(line, kLineBufferSize - 1);
  }
  CheckLine(line, 0);
}

void StoryLineChecker::Problem(std::string message) {
  const auto first = out_->problems.begin() + static_cast<std::ptrdiff_t>(line_problems_);
  if (std::find(first, out_->problems.end(), message) != out_->problems.end()) return;
  out_->problems.push_back(std::move(message));
}

std::string StoryLineChecker::Quoted(std::string_view text) const {
  return "\"" + (text_to_utf8_ ? text_to_utf8_(text) : std::string(text)) + "\"";
}

// '!' runs the assignment on the checker's own variables, so later checks by this checker see the
// value; the listed punctuation lines are not checked.
void StoryLineChecker::CheckLine(std::string_view line, int depth) {
  if (line.empty()) return;
  switch (line[0]) {
    case '!':
      ExecuteAssignment(line.substr(1), expressions_);
      return;
    case '{':
      CheckBlockStart(line);
      return;
    case '*':
    case '@':
      CheckCommand(line, depth);
      return;
    case ':': case ';': case '}': case '\\': case '~': case '+': case '=': case '>':
      return;
    default:
      CheckText(line);
  }
}

void StoryLineChecker::CheckCommand(std::string_view line, int depth) {
  const int opcode = LookupCommand(line.substr(1));
  if (opcode < 0) {
    // With no blank the word is the rest of the line; otherwise its length is the blank's index
    // minus 1, so "*foo bar" gives "foo".
    const std::string_view word = line.substr(1, line.find(' ') == std::string_view::npos ? line.npos
                                                                                          : line.find(' ') - 1);
    Problem("unknown command " + Quoted(word) + "; the line does nothing");
    return;
  }
  const std::string_view argument = CommandArgument(line, opcode);
  // Recorded before the switch, so a clickmap both names its map and has its cases checked.
  if (NamesSomething(opcode)) out_->names.push_back(LineNameUse{opcode, InlineTag::Unknown, argument});
  switch (opcode) {
    case kCmdSelect:
    case kCmdClickmap:
    case kCmdSwitch:
      CheckChoiceCommand(opcode, argument);
      return;
    case kCmdAnim: {
      // "animq" is the second player; either way one byte separates the name.
      const size_t after = 1 + CommandKeywords[kCmdAnim].size();
      // A "q" or "Q" right after the keyword moves the name one byte further; a line ending there
      // gives an empty name.
      const bool doubled = line.size() > after && (line[after] == 'q' || line[after] == 'Q');
      const size_t start = after + (doubled ? 2 : 1);
      out_->names.push_back(LineNameUse{opcode, InlineTag::Unknown,
                                        start < line.size() ? line.substr(start) : std::string_view()});
      return;
    }
    default:
      CheckFlowCommand(opcode, line, depth);
  }
}

void StoryLineChecker::CheckFlowCommand(int opcode, std::string_view line, int depth) {
  const std::string_view argument = CommandArgument(line, opcode);
  switch (opcode) {
    case kCmdGo:
      out_->jumps.push_back(LineJump{"go", {}, argument});
      return;
    case kCmdChain:
    case kCmdCall: {
      const bool chain = opcode == kCmdChain;
      // chain and call differ only in how far along the line the name may run and in the word used
      // in messages.
      const ScriptTarget target = ParseScriptTarget(line, CommandArgumentOffset(opcode),
                                                    chain ? kChainNameLimit : kCallNameLimit);
      if (!target.name.empty() && target.name[0] == '$') return;  // named by a string variable when it runs
      out_->jumps.push_back(LineJump{chain ? "chain" : "call", target.name, target.label});
      return;
    }
    case kCmdIf:
      CheckIf(line, depth);
      return;
    case kCmdCalc:
      ExecuteAssignment(argument, expressions_);
      return;
    case kCmdCjmp:
      // The expression is evaluated only when bytes follow the command word; the closing "}" is
      // required either way.
      if (line.size() > 1 + CommandKeywords[kCmdCjmp].size()) EvaluateExpression(argument, expressions_);
      if (FindLineStartingWith(script_, next_line_, '}') == kNoScriptLine) {
        Problem("cjmp: no \"}\" line closes its cases; the script ends here");
      }
      return;
    case kCmdString:
      // A first byte that is not a digit is reported, quoting just that byte; an empty argument
      // passes.
      if (!argument.empty() && (argument[0] < '0' || argument[0] > '9')) {
        Problem("string: no string variable " + Quoted(argument.substr(0, 1)));
      }
      return;
    default:
      return;
  }
}

void StoryLineChecker::CheckIf(std::string_view line, int depth) {
  const size_t argument = CommandArgumentOffset(kCmdIf);
  // The condition is evaluated before the target is looked for, so its problems are reported even
  // when the target is missing.
  if (argument > line.size()) return;
  EvaluateCondition(line.substr(argument), expressions_);
  const size_t target = IfTargetStart(line);
  if (target == std::string_view::npos) {
    Problem("if: no target after the condition; the line does nothing");
    return;
  }
  const std::string_view rest = line.substr(target);
  const char first = rest[0];
  if (first != '*' && first != '@' && first != '!') {
    out_->jumps.push_back(LineJump{"if", {}, rest});
    return;
  }
  // Measured from the target to the line's end: a target at 30 on a 240-byte line leaves 210 bytes
  // and is refused.
  if (rest.size() >= kIfTargetBytes) {
    Problem("if: the command after the condition is " + std::to_string(kIfTargetBytes) +
            " bytes or longer; it is not run");
    return;
  }
  // The nested command reuses the same next_line_; past kMaxIfDepth it is not followed, so a line
  // that keeps nesting stops recursing.
  if (depth < kMaxIfDepth) CheckLine(rest, depth + 1);
}

// "{" skips to the next "}" line, "{:name" to its "}:name" line; without
// one the script ends there.
void StoryLineChecker::CheckBlockStart(std::string_view line) {
  // Only a ":" as the second byte makes a named block; any other "{" line just needs a "}" line
  // later.
  if (line.size() < 2 || line[1] != ':') {
    if (FindLineStartingWith(script_, next_line_, '}') == kNoScriptLine) {
      Problem("a \"{\" line without a \"}\" line after it; the script ends here");
    }
    return;
  }
  std::string_view name = line.substr(2);
  // The name stops at "(", so "{:intro(2)" looks for a "}:" line named intro.
  name = name.substr(0, name.find('('));
  // Every byte from next_line_ is tried, not only line starts, and the text after "}:" up to its
  // NUL is compared with the name ignoring case.
  for (size_t pos = static_cast<size_t>(next_line_); pos + 1 < script_.size(); ++pos) {
    if (script_[pos] == '}' && script_[pos + 1] == ':' && NamesEqualIgnoreCase(ScriptLineAt(script_, pos + 2), name)) {
      return;
    }
  }
  Problem("the block " + Quoted(name) + " has no \"}:\" line after it; the script ends here");
}

void StoryLineChecker::CheckChoiceCommand(int opcode, std::string_view argument) {
  const int32_t close = FindLineStartingWith(script_, next_line_, '}');
  if (opcode == kCmdSwitch) {
    // A switch fails when FindSwitchCase finds no case for the argument, or when an empty argument
    // has no "}" line after it.
    if (FindSwitchCase(script_, next_line_, argument, expressions_) == kNoScriptLine ||
        (argument.empty() && close == kNoScriptLine)) {
      Problem("switch: its cases have no end line; the script ends here");
    }
    return;
  }
  ChoiceTable table;
  if (opcode == kCmdSelect) {
    if (!argument.empty()) EvaluateExpression(argument, expressions_);
    ReadChoiceOptions(script_, next_line_, expressions_, nullptr, table);
  } else {
    table.count = kMaxChoices;  // every case's condition is read
    ClickMapTimeoutState timeout;
    ReadClickMapCases(script_, next_line_, expressions_, table, timeout);
  }
  const std::string word(CommandKeywords[opcode].substr(0, CommandKeywords[opcode].find(' ')));
  if (close == kNoScriptLine) {
    Problem(word + ": no \"}\" line closes its options; the script ends here");
    return;
  }
  // A select with no argument whose next "{" lies beyond the closing "}" has no options; a missing
  // "{" gives kNoScriptLine, which is also beyond.
  if (opcode == kCmdSelect && argument.empty() && FindLineStartingWith(script_, next_line_, '{') > close) {
    Problem("a choice without options; the script goes on after \"}\"");
  }
}

// Text as the interpreter prints it: ruby is passed over, a page end drops
// the rest of the line, and the inline tags are read.
void StoryLineChecker::CheckText(std::string_view text) {
  size_t i = 0;
  // A backslash ends the check, "[" tags are checked, "<" spans are skipped, and an unclosed
  // bracket ends the line.
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == '\\') return;
    if (b == '[' || b == '<') {
      if (b == '[') CheckTag(text.substr(i + 1));
      const size_t close = text.find(b == '[' ? ']' : '>', i + 1);
      if (close == std::string_view::npos) return;
      i = close + 1;
      continue;
    }
    if (!IsSjisLeadByte(b)) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) {
      Problem("a two-byte character is cut off at the end of the line; it is dropped");
      return;
    }
    const auto second = static_cast<uint8_t>(text[i + 1]);
    // Either page-end mark drops the rest of the line, so nothing after it is checked.
    if (b == kMarkLead && (second == kPageEndNoRecord || second == kNewPageAtOnce)) return;
    i += (b == kMarkLead && second == kStringMark) ? 4 : 2;
  }
}

void StoryLineChecker::CheckTag(std::string_view after_bracket) {
  // Picture, sprite, background and voice tags record their argument with opcode -1; an expression
  // tag is evaluated; other tags are not checked.
  const InlineTagMatch match = MatchInlineTag(after_bracket);
  const std::string_view argument = TagArgument(match.argument);
  switch (match.tag) {
    case InlineTag::Picture:
    case InlineTag::Sprite:
    case InlineTag::Background:
    case InlineTag::Voice:
      out_->names.push_back(LineNameUse{-1, match.tag, argument});
      return;
    case InlineTag::Expression:
      EvaluateExpression(argument, expressions_);
      return;
    default:
      return;
  }
}

}  // namespace tallow
