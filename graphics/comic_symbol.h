// `manpu`: the comic symbol (an exclamation mark, a sweat drop) over a
// character, steady or blinking on the 55 ms timer until the screen is
// composed again.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

/// System variables of the symbol's place.
inline constexpr int kComicSymbolXVar = 32;  ///< S032
inline constexpr int kComicSymbolYVar = 33;  ///< S033

class ComicSymbol {
 public:
  explicit ComicSymbol(FrameEffectContext& context) : context_(context) {}

  /// "name[,mode[,x,y]]": loads the picture (colour left half, mask right
  /// half; a missing picture does nothing), takes x, y into S032, S033 and
  /// the mode (1 steady, 2 blinking) when given, and shows the symbol at
  /// (S032, S033). Mode 1 also draws it into `ScreenSurface`. A symbol
  /// already up is taken down first.
  void Command(std::string_view argument);

  /// One tick of the 55 ms timer with its counter: in mode 2, on ticks whose
  /// counter has bits 0 and 1 clear, shows the symbol when bit 2 is set and
  /// the scene without it otherwise (a blink with a period of 8 ticks).
  void Tick(uint32_t tick_counter);

  /// The screen is composed anew: the scene under the symbol goes back to
  /// the window and the symbol ends.
  void End();

  /// Forgets the symbol without drawing (the return to the title).
  void Drop() { active_ = false; }

  bool active() const { return active_; }
  int mode() const { return mode_; }

 private:
  void Show(const Surface& part);

  FrameEffectContext& context_;
  bool active_ = false;
  int mode_ = 1;
  int x_ = 0;
  int y_ = 0;
  Surface picture_;  ///< colour in the left half, mask in the right half
  Surface under_;    ///< the screen under the symbol, half the picture's width
  Surface with_;     ///< that area with the symbol drawn over it
  Surface without_;  ///< that area without it
};

}  // namespace tallow
