// SDL key codes as the engine's keys, and the control characters some keys
// type without an SDL text event.
#pragma once

#include <SDL_keycode.h>

#include "text/input.h"

namespace tallow {

/// The engine's key for an SDL key code; Key::Other for keys it ignores.
Key KeyFromSdl(SDL_Keycode code);

/// The character the classic key-press event gives for Return, Backspace and
/// Escape (kCharReturn, kCharBackspace, kCharEscape); 0 for every other key.
char ControlCharFromSdl(SDL_Keycode code);

}  // namespace tallow
