// Key code mapping.
#include "platform/sdl/sdl_keys.h"

namespace tallow {

// Left and right Shift and Control each fold into one key, and keypad Enter counts as Return. Any
// code not listed, including letters and digits, gives Key::Other.
Key KeyFromSdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    default: return Key::Other;
  }
}

// Only Return (keypad Enter included), Backspace and Escape give a character. The 0 for every
// other key means it types no control character.
char ControlCharFromSdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kCharReturn;
    case SDLK_BACKSPACE: return kCharBackspace;
    case SDLK_ESCAPE: return kCharEscape;
    default: return 0;
  }
}

}  // namespace tallow
