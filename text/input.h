// The input vocabulary shared by the platforms, the engine and the text
// viewers: mouse buttons and the keys the engine reacts to, free of any window system.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallow {

enum class MouseButton { Left, Right, Middle };

/// Keys the engine distinguishes. The platform maps its own key codes onto
/// these; every other key arrives as Key::Other.
enum class Key : uint8_t {
  Other,
  Tab,
  Shift,
  Control,
  Left,
  Up,
  Right,
  Down,
  Return,
  Escape,
  Backspace,
  Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// Looks a key up by its SDL key name ("Return", "F5", "Left Shift"...).
/// Unknown names give Key::Other.
Key KeyFromName(std::string_view name);

/// Characters that FormKeyPress receives for keys that type no printable
/// character, as the classic key-press event delivers them.
inline constexpr char kCharBackspace = 8;
inline constexpr char kCharReturn = 13;
inline constexpr char kCharEscape = 27;

}  // namespace tallow
