// The checks of a story line that need nothing but its own script: commands
// and their expressions, blocks and choice constructs, inline tags; the names
// a line uses are handed back for whoever holds the game's archives.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/expression.h"
#include "script/inline_tags.h"
#include "script/random.h"
#include "script/variables.h"

namespace tallow {

/// A name a line uses that only the game can resolve: the argument of a
/// command (a picture, a sound, a movie, a click map...) or of an inline tag.
struct LineNameUse {
  int opcode = -1;                     ///< the command; -1 for an inline tag
  InlineTag tag = InlineTag::Unknown;  ///< the tag, when `opcode` is -1
  std::string_view argument;           ///< the command's argument, or the tag's up to its "]"
};

/// A label a line jumps to, in its own script or in another one.
struct LineJump {
  std::string_view command;  ///< the command's word for messages: "go", "chain", "call"
  std::string_view script;   ///< empty: the line's own script
  std::string_view label;    ///< empty: the script's start
};

/// What one line gave: problems in the engine's words, and what to resolve.
struct LineFindings {
  std::vector<std::string> problems;
  std::vector<LineNameUse> names;
  std::vector<LineJump> jumps;
};

/// Checks story lines of one script at a time. Expressions are evaluated on
/// variables of its own, so a check changes no game state.
class StoryLineChecker {
 public:
  /// Script text quoted in a message goes through `text_to_utf8` (Shift-JIS
  /// to UTF-8); an empty function keeps the bytes as they are.
  explicit StoryLineChecker(std::function<std::string(std::string_view)> text_to_utf8 = {});
  StoryLineChecker(const StoryLineChecker&) = delete;
  StoryLineChecker& operator=(const StoryLineChecker&) = delete;

  /// Checks the line that starts at byte `line_start` of `script` (unmasked
  /// bytes, NUL-ended lines) and adds what it finds to `out`. The views in
  /// `out` point into `script`.
  void Check(std::span<const uint8_t> script, int32_t line_start, LineFindings& out);

 private:
  void CheckLine(std::string_view line, int depth);
  void CheckCommand(std::string_view line, int depth);
  void CheckFlowCommand(int opcode, std::string_view line, int depth);
  void CheckChoiceCommand(int opcode, std::string_view argument);
  void CheckIf(std::string_view line, int depth);
  void CheckBlockStart(std::string_view line);
  void CheckText(std::string_view text);
  void CheckTag(std::string_view after_bracket);
  void Problem(std::string message);
  /// `text` in double quotes, as UTF-8.
  std::string Quoted(std::string_view text) const;

  Variables vars_;
  ScriptRandom random_;
  ExpressionContext expressions_;
  std::span<const uint8_t> script_;
  int32_t next_line_ = 0;  ///< where the line after the checked one starts
  LineFindings* out_ = nullptr;
  size_t line_problems_ = 0;  ///< where the checked line's problems start in `out_`
  std::function<std::string(std::string_view)> text_to_utf8_;
};

}  // namespace tallow
