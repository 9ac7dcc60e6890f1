// The comic symbol: the three copies of its area and the blink.
#include "graphics/comic_symbol.h"

#include <vector>

#include "graphics/effect_fields.h"
#include "graphics/frame_effects.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"

namespace tallow {

void ComicSymbol::Command(std::string_view argument) {
  const std::vector<std::string_view> fields = SplitEffectFields(argument);
  if (fields.empty() || fields[0].empty()) return;
  Surface picture;
  // The picture is loaded before End, so a missing picture leaves the current symbol up.
  if (!LoadPicture(context_.archives, fields[0], picture)) return;
  End();
  picture_ = std::move(picture);
  Variables& vars = context_.vars;
  // A mode field of 2 means blinking and any other number means steady; an empty field keeps the
  // mode before.
  if (fields.size() > 1 && !fields[1].empty()) mode_ = EffectFieldNumber(fields[1], mode_) == 2 ? 2 : 1;
  // x and y are taken only when both fields are present, with the current S032 and S033 passed as
  // fallbacks.
  if (fields.size() > 3) {
    vars.S[kComicSymbolXVar] = EffectFieldNumber(fields[2], vars.S[kComicSymbolXVar]);
    vars.S[kComicSymbolYVar] = EffectFieldNumber(fields[3], vars.S[kComicSymbolYVar]);
  }
  x_ = vars.S[kComicSymbolXVar];
  y_ = vars.S[kComicSymbolYVar];

  Surface& screen = context_.surfaces.ScreenSurface;
  // The saved area is half the picture's width, the width of the colour half.
  SaveSurfaceArea(screen, x_, y_, picture_.width / 2, picture_.height, under_);
  with_ = under_;
  DrawMaskedSideBySide(with_, 0, 0, picture_);
  without_ = under_;
  active_ = true;
  Show(with_);
  // Drawn into the screen as well, so copies of the screen keep it; End puts under_ back.
  if (mode_ == 1) DrawMaskedSideBySide(screen, x_, y_, picture_);
}

void ComicSymbol::Tick(uint32_t tick_counter) {
  // Only counters that are multiples of 4 act; bit 2 alternates, so counters 0, 4, 8 show without,
  // with, without, a change every 220 ms.
  if (!active_ || mode_ != 2 || (tick_counter & 3) != 0) return;
  Show((tick_counter & 4) != 0 ? with_ : without_);
}

void ComicSymbol::End() {
  if (!active_) return;
  active_ = false;
  Show(under_);
  // Mode 1 drew the symbol into the screen as well.
  if (mode_ == 1) CopyRect(under_, under_.Bounds(), context_.surfaces.ScreenSurface, x_, y_);
}

void ComicSymbol::Show(const Surface& part) {
  if (part.width <= 0 || part.height <= 0) return;
  // The part's pixels at (x, y); what lies off the picture is cut away.
  if (x_ <= -part.width || y_ <= -part.height || x_ >= kScreenWidth || y_ >= kScreenHeight) return;
  Rect src = part.Bounds();
  int dx = x_, dy = y_;
  // A part starting at x_ = -10 is shown from its column 10 at window column 0.
  if (dx < 0) src.left = -dx, dx = 0;
  if (dy < 0) src.top = -dy, dy = 0;
  context_.clock.CopyToWindow(part, src, dx, dy);
}

}  // namespace tallow
