// The script interpreter: walks the story script line by line, runs
// assignments and commands, and yields at click waits and pauses.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/expression.h"

namespace tallow {

class ScriptStore;

/// One entry of the call stack: the caller's script and where to go on.
struct CallFrame {
  std::array<char, 30> script{};
  int32_t return_pos = 0;
};

inline constexpr int kCallStackSize = 9;
inline constexpr int kLineBufferSize = 2048;

/// Everything the interpreter keeps between steps. Read positions and the
/// `NeedLine` mark live with the story buffer in ScriptStore.
struct InterpreterState {
  int32_t LineStartPos = 0;
  std::array<char, kLineBufferSize> LineBuffer{};
  int32_t LinePos = 0;
  std::array<CallFrame, kCallStackSize> CallStack{};
  int32_t CallDepth = 0;
  std::array<char, 30> CurrentScriptName{};
  int32_t WaitKind = 0;         ///< 0 none; 1, 4, 5 page end; 2 click; 3 selection
  int32_t PauseTimer = 0;       ///< 55 ms ticks still to wait
  int32_t CharDelay = 1;
  bool FastReveal = false;
  bool InstantLine = false;
  int32_t SkipState = 0;
  int32_t InteractionMode = 0;  ///< a choice, click map or tree is open
  bool ScriptRunning = false;
  int32_t HoldCounter = 0;      ///< >0 passes to hold, <0 until a click
  int32_t AutoWaitCountdown = 0;
  bool VoiceWait = false;
};

/// What the interpreter asks of the engine around it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  /// Loads a script (mode 1 story, 2 definition); false when it is missing.
  virtual bool LoadScript(std::string_view name, int mode) = 0;
  /// Runs a command line; returns 0 go on, 1 end the step, 2 the line was
  /// rewritten in place and is dispatched again.
  virtual int ExecuteCommand(int opcode, std::span<char> line) = 0;
  /// An empty script line: one blank row in the message window.
  virtual void BlankLine() = 0;
  /// A whole text line (Shift-JIS), shown by the message window.
  virtual void TextLine(std::string_view text) = 0;
  /// A speaker name line (the text after ">").
  virtual void NameLine(std::string_view name) = 0;
  /// A click wait of `kind` began (page ends 1, 4, 5; click 2).
  virtual void ClickWaitStarted(int kind) = 0;
  /// A warning about the script, naming the current line.
  virtual void Warn(std::string_view message) = 0;
};

class Interpreter {
 public:
  Interpreter(ScriptStore& scripts, ExpressionContext& expressions, ScriptHost& host);

  /// Runs lines until one must wait, then returns.
  void RunScriptStep();

  /// Jumps to the line after the first ":" whose rest of line equals `name`
  /// (without regard to case). Returns false and changes nothing when absent.
  bool GoToLabel(std::string_view name);

  /// Offset of the first line at or after `position` that starts with
  /// `first`; kNoLine when there is none.
  int32_t FindLineStartingWith(int32_t position, char first) const;
  static constexpr int32_t kNoLine = 0xFFFFFF;

  /// Resets the per-script transient state (call and chain do this).
  void ResetTransientState();

  InterpreterState state;

 private:
  enum class Flow { Continue, Yield };

  bool FetchLine();
  Flow Dispatch();
  Flow RunTextLine();
  void SkipBlock();
  void ReturnFromScript();

  ScriptStore& scripts_;
  ExpressionContext& expressions_;
  ScriptHost& host_;
};

}  // namespace tallow
