// The overlay animation: its argument, the frame names, the masked blend of
// a frame over the screen and the paced loop.
#include "graphics/overlay_animation.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "graphics/effect_busy.h"
#include "graphics/frame_effects.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_rows.h"
#include "script/inline_tags.h"

namespace tallow {
namespace {

// Used when the period field is missing, empty or below 1.
constexpr int kDefaultPeriodMs = 50;
// Frame numbers run 0..99, each named with three digits.
constexpr int kLastFrame = 99;

// Unlike the object layer, commas are kept here because they separate the fields.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Always returns at least one field: "a,,b" gives "a", "", "b", and a trailing comma gives an
// empty last field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = text.find(',');
    fields.push_back(Trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// "fire,80,3,4,,7" gives period 80 and frames 3 and 4, since an empty field or a number outside
// 0..99 ends the list; "fire" alone gives period 50 and frames 0..99.
OverlayAnimationPlan ParseOverlayAnimation(std::string_view argument) {
  const std::vector<std::string_view> fields = SplitFields(argument);
  OverlayAnimationPlan plan;
  plan.name = std::string(fields[0]);
  if (fields.size() > 1 && !fields[1].empty()) plan.period_ms = ParseLeadingInt(fields[1]);
  if (plan.period_ms < 1) plan.period_ms = kDefaultPeriodMs;
  if (fields.size() <= 2) {
    for (int k = 0; k <= kLastFrame; ++k) plan.frames.push_back(k);
    return plan;
  }
  for (size_t i = 2; i < fields.size() && !fields[i].empty(); ++i) {
    const int k = ParseLeadingInt(fields[i]);
    if (k < 0 || k > kLastFrame) break;
    plan.frames.push_back(k);
  }
  return plan;
}

std::string OverlayFrameName(std::string_view name, int k) {
  char number[8];
  // Frame 7 of "fire" is "fire_007".
  std::snprintf(number, sizeof number, "_%03d", k);
  return std::string(name) + number;
}

// The picture's left half is the colour and its right half the mask; each row is clamped to the
// smaller width and height of the two, and `dest` starts as a copy of the screen, so uncovered
// pixels keep the screen.
void BlendOverlayFrame(const Surface& picture, const Surface& screen, Surface& dest) {
  dest = screen;
  const int half = picture.width / 2;
  const size_t bytes = static_cast<size_t>(std::min(half, screen.width)) * 3;
  const int rows = std::min(picture.height, screen.height);
  for (int y = 0; y < rows; ++y) {
    const std::span<uint8_t> row(dest.Row(y), bytes);
    const std::span<const uint8_t> colour(picture.Row(y), bytes);
    const std::span<const uint8_t> mask(picture.Row(y) + static_cast<size_t>(half) * 3, bytes);
    MaskBlendBytes(row, colour, row, mask);
  }
}

void OverlayAnimationPlayer::Run(std::string_view argument) {
  FrameEffectContext& c = context_;
  const OverlayAnimationPlan plan = ParseOverlayAnimation(argument);
  if (plan.name.empty()) return;
  EffectBusy busy(c.flags);
  Surface& blend = c.surfaces.BlendSurface;
  Surface picture;  // 1,600 x 600: colour left, mask right
  c.pacer.Start();
  // The loop ends at the first frame that fails to load or when the window is closing; `i` moves
  // on by whatever Wait returns, so frames can be passed over.
  for (size_t i = 0; i < plan.frames.size() && c.flags.EffectAbort != kAbortWindowClosing;) {
    if (!LoadPicture(c.archives, OverlayFrameName(plan.name, plan.frames[i]), picture)) break;
    BlendOverlayFrame(picture, c.surfaces.ScreenSurface, blend);
    c.clock.CopyToWindow(blend, blend.Bounds(), 0, 0);
    i += static_cast<size_t>(c.pacer.Wait(plan.period_ms));
  }
  // The blend never reaches the screen surface, so the plain screen is shown again at the end.
  c.clock.CopyToWindow(c.surfaces.ScreenSurface, c.surfaces.ScreenSurface.Bounds(), 0, 0);
}

}  // namespace tallow
