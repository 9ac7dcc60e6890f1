// The picture scroll: the path of the view for each direction and the paced
// loop that moves it.
#include "graphics/picture_scroll.h"

#include <algorithm>
#include <cstring>

#include "graphics/effect_busy.h"
#include "graphics/frame_effects.h"
#include "graphics/picture_loader.h"
#include "resources/name_case.h"
#include "script/inline_tags.h"

namespace tallow {
namespace {

// The mode set while panning; the mode from before is restored when the scroll ends.
constexpr int32_t kPictureScrollMode = 7;  // `GameMode` while the scroll runs

// The field `index` of a comma-separated list; empty when there are fewer.
std::string_view Field(std::string_view text, int index) {
  // Skips `index` commas; Field("A,1", 2) and Field("A,1,,5", 2) are both empty.
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
  return text.substr(0, text.find(','));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A picture smaller than the screen is shown on black from its top-left
// corner, as every other full-screen picture is.
void PadToScreen(Surface& picture) {
  // Only ever grows the picture, so every side is at least the screen's afterwards and a full view
  // always fits.
  if (picture.width >= kScreenWidth && picture.height >= kScreenHeight) return;
  Surface padded(std::max(picture.width, kScreenWidth), std::max(picture.height, kScreenHeight));
  // Copied row by row because a wider padded surface has a longer stride than the picture.
  for (int y = 0; y < picture.height; ++y) std::memcpy(padded.Row(y), picture.Row(y), picture.Stride());
  picture = std::move(padded);
}

void CopyView(const Surface& picture, Rect view, Surface& screen) {
  // `screen` is always 800 x 600 afterwards; the view must lie inside `picture`, which PadToScreen
  // and View's clamp ensure.
  if (screen.width != kScreenWidth || screen.height != kScreenHeight) screen.Resize(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::memcpy(screen.Row(y), picture.Row(view.top + y) + static_cast<size_t>(view.left) * 3, screen.Stride());
  }
}

}  // namespace

ScrollArguments ParseScrollArguments(std::string_view argument) {
  ScrollArguments args;
  args.name = std::string(Trimmed(Field(argument, 0)));
  args.direction = ParseLeadingInt(Field(argument, 1));
  args.period_ms = ParseLeadingInt(Field(argument, 2));
  args.effect = ParseLeadingInt(Field(argument, 3));
  return args;
}

Rect ScrollPath::View(int step) const {
  // The clamp keeps the view on the picture whatever step the caller passes.
  const int s = std::clamp(step, 0, distance);
  const int left = x + dx * s;
  const int top = y + dy * s;
  return Rect{left, top, left + kScreenWidth, top + kScreenHeight};
}

std::optional<ScrollPath> ScrollPathFor(int direction, int width, int height) {
  const int spare_x = std::max(0, width - kScreenWidth);
  const int spare_y = std::max(0, height - kScreenHeight);
  switch (direction) {
    // Example: an 800 x 1400 picture has spare_y 800; direction 0 starts with its top at 800 and
    // moves up a row a step, reaching top 0 after 800 steps.
    case 0: return ScrollPath{0, spare_y, 0, -1, spare_y};
    case 1: return ScrollPath{0, 0, 1, 0, spare_x};
    case 2: return ScrollPath{0, 0, 0, 1, spare_y};
    // Mirrors direction 1: starts at the right edge and moves left.
    case 3: return ScrollPath{spare_x, 0, -1, 0, spare_x};
    default: return std::nullopt;
  }
}

void PictureScroll::Run(std::string_view argument) {
  FrameEffectContext& c = context_;
  const ScrollArguments args = ParseScrollArguments(argument);
  // Held only while the scroll runs: a tall picture is several frames big.
  Surface picture;
  if (!LoadPicture(c.archives, args.name, picture)) {
    Warn(c.hooks.warn, "scroll: no picture \"" + args.name + "\"");
    return;
  }
  PadToScreen(picture);
  // After padding the spare sizes are never negative; a picture exactly the screen's size gets
  // distance 0, so the loop below does not run.
  const std::optional<ScrollPath> path = ScrollPathFor(args.direction, picture.width, picture.height);
  if (!path) {
    Warn(c.hooks.warn, "scroll: unknown direction " + std::to_string(args.direction));
    return;
  }
  if (c.hooks.picture_seen) c.hooks.picture_seen(UpperCaseName(args.name));

  EffectBusy busy(c.flags);
  if (c.hooks.lock_menus) c.hooks.lock_menus(true);
  // Zero when there is no hook; the restore at the end is then skipped too.
  const int32_t mode_before = c.hooks.switch_game_mode ? c.hooks.switch_game_mode(kPictureScrollMode) : 0;

  SurfaceSet& s = c.surfaces;
  // The old screen is kept before ScreenSurface is overwritten with the first view.
  s.PrevSurface = s.ScreenSurface;
  CopyView(picture, path->View(0), s.ScreenSurface);
  if (c.hooks.show_transition) {
    c.hooks.show_transition(args.effect);
    busy.Renew();
  } else {
    c.clock.CopyToWindow(s.ScreenSurface, s.ScreenSurface.Bounds(), 0, 0);
  }

  int step = 0;
  // Started only after the first view is shown, so the first move waits a full period.
  c.pacer.Start();
  while (step < path->distance && c.flags.EffectAbort == 0) {
    const int periods = c.pacer.Wait(args.period_ms);
    if (c.flags.EffectAbort != 0) break;  // a click while waiting keeps the view it saw
    // A late wait reports several periods, and the view jumps that many pixels: three periods move
    // three pixels, never past distance.
    step = std::min(path->distance, step + periods);
    c.clock.CopyToWindow(picture, path->View(step), 0, 0);
  }
  // ScreenSurface ends as the last view, at the far edge or where an abort stopped it.
  CopyView(picture, path->View(step), s.ScreenSurface);
  c.clock.CopyToWindow(s.ScreenSurface, s.ScreenSurface.Bounds(), 0, 0);

  // Undone in the reverse order of setting up.
  if (c.hooks.switch_game_mode) c.hooks.switch_game_mode(mode_before);
  if (c.hooks.lock_menus) c.hooks.lock_menus(false);
}

}  // namespace tallow
