// Key names as SDL spells them, so that input scripts and the SDL platform agree.
#include "text/input.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tallow {

namespace {

// Lowercases byte by byte; the cast to unsigned char keeps bytes of 0x80 and above out of
// undefined behaviour in std::tolower, and in the default C locale only A..Z change.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Matches the whole name, ignoring case, against a fixed table where several spellings share a
// key: "Left Shift" becomes "left shift" and gives Key::Shift, as do "shift" and "lshift".
Key KeyFromName(std::string_view name) {
  static const std::array<std::pair<std::string_view, Key>, 32> kNames = {{
      {"tab", Key::Tab},          {"left shift", Key::Shift},   {"right shift", Key::Shift},
      {"shift", Key::Shift},      {"left ctrl", Key::Control},  {"right ctrl", Key::Control},
      {"ctrl", Key::Control},     {"left", Key::Left},          {"up", Key::Up},
      {"right", Key::Right},      {"down", Key::Down},          {"return", Key::Return},
      {"enter", Key::Return},     {"escape", Key::Escape},      {"backspace", Key::Backspace},
      {"space", Key::Space},      {"f1", Key::F1},              {"f2", Key::F2},
      {"f3", Key::F3},            {"f4", Key::F4},              {"f5", Key::F5},
      {"f6", Key::F6},            {"f7", Key::F7},              {"f8", Key::F8},
      {"f9", Key::F9},            {"f10", Key::F10},            {"f11", Key::F11},
      {"f12", Key::F12},          {"keypad enter", Key::Return}, {"esc", Key::Escape},
      {"control", Key::Control},  {"lshift", Key::Shift},
  }};
  const std::string lower = Lower(name);
  // A linear scan; no name appears twice, so entry order never changes the result.
  for (const auto& [n, key] : kNames) {
    if (n == lower) return key;
  }
  // Empty, unknown or differently spaced names such as "left  shift" end here.
  return Key::Other;
}

}  // namespace tallow
