// Scripted input for headless runs: one event a line, times in ms from start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/platform.h"

namespace tallow {

struct InputEvent {
  enum class Kind { Move, Down, Up, Wheel, KeyDown, KeyUp, Char, Close, Answer };
  uint32_t ms = 0;
  Kind kind = Kind::Move;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int delta = 0;
  Key key = Key::Other;
  char ch = 0;
  MessageAnswer answer = MessageAnswer::Ok;
};

/// Parses an input script. Lines: `<ms> move X Y`, `<ms> click X Y [button]`
/// (a down and an up), `<ms> down|up X Y [button]`, `<ms> wheel DELTA`,
/// `<ms> key NAME`, `<ms> keyup NAME`, `<ms> char C`, `<ms> close`,
/// `<ms> answer ok|cancel|yes|no`. Blank lines and lines starting with "#"
/// are skipped. Events are returned in time order (stable for equal times).
/// On a bad line returns false and sets `error` to a message naming it.
bool ParseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error);

}  // namespace tallow
