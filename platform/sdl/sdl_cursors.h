// The pointer shapes the game asks for, taken from the desktop's own set:
// the arrow, and the hand over a click map's spot.
#pragma once

#include <memory>

struct SDL_Cursor;

namespace tallow {

/// Owns the system cursors it has shown; Release before SDL's video ends.
class SdlCursors {
 public:
  /// Shows the game's cursor `cursor`: 0 the arrow, any numbered cursor of the
  /// game (29 and up over a click map's colour spot) the hand.
  void Show(int cursor);
  /// Frees the cursors and forgets the shown one.
  void Release();

 private:
  struct Free {
    void operator()(SDL_Cursor* cursor) const;
  };
  std::unique_ptr<SDL_Cursor, Free> arrow_;
  std::unique_ptr<SDL_Cursor, Free> hand_;
  bool hand_shown_ = false;
};

}  // namespace tallow
