/*
 * Creates the desktop's arrow and hand cursors on first use, frees them through SDL_FreeCursor,
 * and tracks which is shown so a repeated Show changes nothing.
 */
#include "platform/sdl/sdl_cursors.h"

#include <SDL.h>

namespace tallow {

void SdlCursors::Free::operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }

void SdlCursors::Show(int cursor) {
  const bool hand = cursor != 0;
  // With neither cursor created yet, a first Show(0) still creates and sets the arrow.
  if (hand == hand_shown_ && (arrow_ || hand_)) return;
  auto& slot = hand ? hand_ : arrow_;
  if (!slot) slot.reset(SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW));
  // A desktop without the shape keeps the pointer it has.
  if (!slot) return;
  SDL_SetCursor(slot.get());
  hand_shown_ = hand;
}

void SdlCursors::Release() {
  if (hand_shown_ && arrow_) SDL_SetCursor(arrow_.get());
  hand_.reset();
  arrow_.reset();
  hand_shown_ = false;
}

}  // namespace tallow
