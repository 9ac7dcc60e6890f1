// The script interpreter: walks the story script line by line, prints text
// character by character, runs assignments and commands, and yields at waits.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/expression.h"
#include "script/script_lines.h"

namespace tallow {

class ScriptStore;

inline constexpr int kCallStackSize = 9;
inline constexpr int kLineBufferSize = 2048;
inline constexpr int kScriptNameBytes = 30;
/// The speaker name and the inserted text: 63 bytes and a NUL.
inline constexpr int kNameBufferSize = 64;
inline constexpr int kExpansionBufferSize = 64;

/// One entry of the call stack: the caller's script and where to go on.
struct CallFrame {
  std::array<char, kScriptNameBytes> script{};
  int32_t return_pos = 0;
};

/// Everything the interpreter keeps between steps. The read position
/// (`ReadPos`) and the `NeedLine` mark live with the story buffer in
/// ScriptStore, whose loader sets them.
struct InterpreterState {
  int32_t LineStartPos = 0;  ///< where the line in LineBuffer began
  std::array<char, kLineBufferSize> LineBuffer{};  ///< the current line, NUL-terminated
  int32_t LinePos = 0;       ///< next unread byte of LineBuffer
  /// Offset in ExpansionBuffer of the next inserted byte still to print; it
  /// rests on a NUL when nothing is inserted.
  int32_t ExpansionText = 0;
  std::array<char, kExpansionBufferSize> ExpansionBuffer{};
  std::array<char, kNameBufferSize> NameBuffer{};  ///< the speaker of the last name line
  std::array<CallFrame, kCallStackSize> CallStack{};
  int32_t CallDepth = 0;     ///< entries in use, 0..9
  std::array<char, kScriptNameBytes> CurrentScriptName{};
  int32_t WaitKind = 0;         ///< 0 none; 1, 4, 5 page end; 2 click; 3 selection
  int32_t PauseTimer = 0;       ///< 55 ms ticks still to wait
  int32_t CharDelay = 1;        ///< 0 whole line at once, 1 a character a step, n > 1 then n - 1 ticks
  bool FastReveal = false;      ///< a click asked for the text up to the next wait at once
  bool InstantLine = false;     ///< the current line prints without yielding
  int32_t SkipState = 0;        ///< 0 off, non-zero while skipping
  int32_t InteractionMode = 0;  ///< a choice, click map or tree is open
  bool ScriptRunning = false;
  int32_t HoldCounter = 0;      ///< >0 passes to hold, <0 until a click
  int32_t AutoWaitCountdown = 0;
  bool VoiceWait = false;
  bool TraceMode = false;       ///< developer switch: one line a step, then hold until a click
};

/// What the interpreter asks of the engine around it: the message window,
/// the backlog and page history, the scene and voice of the inline tags.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  /// Loads a script (mode 1 story, 2 definition); false when it is missing.
  virtual bool LoadScript(std::string_view name, int mode) = 0;
  /// Runs a command line (the whole LineBuffer, NUL-terminated within the
  /// span); returns 0 go on, 1 end the step, 2 the line was rewritten in
  /// place and is dispatched again.
  virtual int ExecuteCommand(int opcode, std::span<char> line) = 0;

  // The message window.
  /// Puts one character: 1 or 2 Shift-JIS bytes, `width` the same.
  virtual void PutChar(std::string_view bytes, int width) = 0;
  virtual void StartNewPage() = 0;
  /// Sets the auto-mode countdown for the wait that begins.
  virtual void ComputeAutoWait() = 0;
  /// `TextRow` + 1; with `to_column_zero` also `TextColumn` = 0.
  virtual void NextRow(bool to_column_zero) = 0;
  /// `TextColumn` = `TextRow` = 0 (call and chain start a script there).
  virtual void HomeTextCursor() = 0;
  virtual bool MessageWindowShown() const = 0;
  /// A name line: the name into row 0 of the page grid and onto the plate.
  virtual void ShowSpeakerName(std::string_view name) = 0;
  /// Ruby over the next character.
  virtual void DrawRuby(std::string_view ruby) = 0;
  /// The "col" tag.
  virtual void ColourTag(int index) = 0;
  /// The "1" and "2" tags.
  virtual void SetWideAdvance(bool on) = 0;
  /// The setting `CharByCharText` (stored as `Delay` 0): text types out.
  virtual bool CharByCharText() const = 0;

  // The backlog and the page history.
  /// Appends Shift-JIS text to the backlog line being written.
  virtual void AppendBacklog(std::string_view bytes) = 0;
  virtual void CommitBacklogLine() = 0;
  /// Records the page; `provisional` (the "=" wait) then steps the page
  /// counter back so that the next record takes the same slot.
  virtual void RecordPageSnapshot(bool provisional) = 0;

  // The inline tags that reach other parts; each argument ends before "]".
  /// "gra" and "spr": the picture command.
  virtual void PictureTag(std::string_view argument) = 0;
  /// "bg": the background command.
  virtual void BackgroundTag(std::string_view argument) = 0;
  /// "clrb": the sprite-clear command.
  virtual void RemoveSpritesTag(std::string_view argument) = 0;
  /// "cv ": plays the voice (no backlog entry).
  virtual void VoiceTag(std::string_view name) = 0;

  /// A warning about the script, naming the current line.
  virtual void Warn(std::string_view message) = 0;

  // What ends a step early.
  /// True once the engine closes or the host wants the program to end: the
  /// step returns before its next line.
  virtual bool QuitPending() { return false; }
  /// A count (wrapping) of the scene changes that showed a frame without
  /// waiting, such as cuts: one of them during a step ends the step before
  /// its next line, as a line that waits would, since it did a frame's work
  /// without letting input in.
  virtual uint32_t InstantSceneChanges() { return 0; }
};

class Interpreter {
 public:
  Interpreter(ScriptStore& scripts, ExpressionContext& expressions, ScriptHost& host);

  /// Runs lines until one must wait, then returns: a text character shown
  /// with a delay, a pause, a click wait, a command that ends the step, or
  /// the end of the script. After kLinesPerStep lines, after a scene change
  /// that showed a frame without waiting, and once a quit is pending, it
  /// also returns before fetching the next line, and the next call goes on
  /// from there.
  void RunScriptStep();
  /// Lines one step runs at most: a few milliseconds of plain lines.
  static constexpr int32_t kLinesPerStep = 50000;

  /// Jumps to the line after the first ":" in the buffer whose rest of line
  /// equals `name` (without regard to ASCII case). Returns false and changes
  /// nothing when there is none.
  bool GoToLabel(std::string_view name);

  /// Offset of the first line at or after `position` that starts with
  /// `first`; kNoLine when there is none.
  int32_t FindLineStartingWith(int32_t position, char first) const;
  /// Lies past any script: a jump there ends the script.
  static constexpr int32_t kNoLine = kNoScriptLine;

  /// Drops whatever inserted text (a name, a number) is still to be printed,
  /// so that a load or a return to the title never prints the rest of it.
  void DropInsertedText();

  /// The per-script transient state of call and chain: `CharDelay` 1, no
  /// reveal, wait, pause or interaction, the text cursor at (0, 0).
  void ResetTransientState();

  /// `call`'s first step: the CallStack entry at `CallDepth` becomes
  /// (`CurrentScriptName`, `ReadPos`). A tenth nested call has no entry:
  /// it is refused with a warning naming the line and false is returned
  /// (the caller then does not load the called script).
  bool PushCaller();
  /// `end` and the end of a called script: `CallDepth` - 1, the caller's
  /// script is loaded, `ReadPos` = its return position, `NeedLine` set and
  /// `CurrentScriptName` restored. Nothing at depth 0. When the caller's
  /// script cannot be loaded the depth still drops and a warning names it.
  void ReturnFromCall();
  /// `CurrentScriptName` = `name`, cut to 29 bytes.
  void SetCurrentScriptName(std::string_view name);

  InterpreterState state;

 private:
  enum class Flow { Continue, Yield };

  bool Skipping() const { return state.SkipState != 0; }
  int32_t& S(int index) { return expressions_.vars.S[static_cast<size_t>(index)]; }
  void FetchLine();
  Flow Dispatch();
  Flow DispatchOnce(bool& again);
  Flow PageEndLine(int kind);
  Flow NameLine();
  void SkipBlock();

  Flow RunText();
  Flow TextMark(bool& handled);
  Flow Pause();
  Flow PageEndMark(bool snapshot);
  Flow InlineTagAt();
  Flow Ruby();
  Flow EndOfLine();
  Flow Character();
  Flow ExpansionCharacter();
  bool YieldAfterCharacter();
  void ClickWaitMark();
  void InsertText(std::string_view text);
  void SetPause(int32_t ticks, std::string_view what);

  ScriptStore& scripts_;
  ExpressionContext& expressions_;
  ScriptHost& host_;
};

}  // namespace tallow
