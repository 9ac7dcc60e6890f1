// Scripted input for headless runs: one event a line, times in ms from start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/input.h"
#include "platform/platform.h"
#include "screens/dialog.h"

namespace tallow {

/// What a `dialog` line does to the dialog on show.
struct DialogInput {
  enum class Verb { Click, Select, Activate, Type, Set, Key };
  Verb verb = Verb::Click;
  std::string control;  ///< the button, list, field or other control's name
  int row = 0;          ///< select, activate: the row from 0
  std::string text;     ///< type: the field's new text (UTF-8); set: the value
  DialogKey key = DialogKey::Escape;
  std::string source;   ///< the line as written, for messages
};

struct InputEvent {
  enum class Kind { Move, Down, Up, Wheel, KeyDown, KeyUp, Char, Close, Answer, Dialog, Resize };
  uint32_t ms = 0;
  int line = 0;  ///< the script line it came from (1 the first)
  Kind kind = Kind::Move;
  int x = 0;  ///< resize: the client area's new width
  int y = 0;  ///< resize: its new height
  /// Mouse events: x, y are window client pixels (menu bar included), mapped
  /// onto the picture as the real window maps them.
  bool in_window = false;
  /// KeyDown: Alt was held.
  bool alt = false;
  MouseButton button = MouseButton::Left;
  int delta = 0;
  Key key = Key::Other;
  char ch = 0;
  MessageAnswer answer = MessageAnswer::Ok;
  DialogInput dialog;
};

/// Parses an input script. Lines: `<ms> move X Y`, `<ms> click X Y [button]`
/// (a down and an up), `<ms> down|up X Y [button]`, `<ms> wheel DELTA`,
/// `<ms> key NAME`, `<ms> keyup NAME`, `<ms> char C`, `<ms> close`,
/// `<ms> answer ok|cancel|yes|no`, and the dialog lines `<ms> dialog click
/// NAME`, `<ms> dialog select|activate NAME ROW`, `<ms> dialog type NAME TEXT`
/// (TEXT is the rest of the line, may be empty), `<ms> dialog set NAME VALUE`
/// and `<ms> dialog key Escape|Return|Up|Down`. The window lines: `<ms> resize
/// W H` (the player sizes the client area to W x H), `<ms> wmove X Y` and
/// `<ms> wclick X Y [button]` (in client pixels, the menu bar included), and
/// `<ms> key Alt+NAME` (the key with Alt held). Blank lines and lines starting with "#"
/// are skipped. Events are returned in time order (stable for equal times).
/// On a bad line returns false and sets `error` to a message naming it.
bool ParseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error);

}  // namespace tallow
