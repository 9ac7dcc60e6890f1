// The sprite glide: its arguments, the position of a sprite at a frame, and
// the paced loop that composes the scene for each frame.
#include "graphics/sprite_glide.h"

#include <algorithm>
#include <cstdint>

#include "graphics/effect_busy.h"
#include "graphics/frame_effects.h"
#include "graphics/scene.h"
#include "script/inline_tags.h"

namespace tallow {
namespace {

// One glide frame lasts this many milliseconds.
constexpr int kGlidePeriodMs = 30;
constexpr int kMaxGlideSprites = 4;  // the largest layout

// Keeps each sprite's position from when the glide began, so every frame's position is worked out
// from the start rather than from the previous frame.
struct Track {
  int point;
  int start_x;
  int start_y;
  GlideTarget target;
};

}  // namespace

std::optional<std::vector<GlideTarget>> ParseGlideTargets(std::string_view argument) {
  std::vector<int> numbers;
  while (!argument.empty()) {
    const size_t comma = argument.find(',');
    // Each comma-separated field goes through ParseLeadingInt. A trailing comma empties the
    // argument, which ends the loop without adding a field.
    numbers.push_back(ParseLeadingInt(argument.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    argument.remove_prefix(comma + 1);
  }
  // "10,20,5,0" gives one target; "10,20,5" gives nothing. The fourth number of each group is
  // dropped.
  if (numbers.empty() || numbers.size() % 4 != 0) return std::nullopt;
  std::vector<GlideTarget> targets;
  for (size_t i = 0; i < numbers.size(); i += 4) targets.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
  return targets;
}

// The 64-bit travel keeps travel x f from overflowing. A negative f counts as 0. For example,
// start 100, target 200, frames 4 and f 1 give 125.
int GlideCoordinate(int start, int target, int f, int frames) {
  if (frames <= 0) return start;
  if (f >= frames) return target;
  const int64_t travel = int64_t{target} - start;
  return static_cast<int>(start + travel * std::max(f, 0) / frames);
}

// With three sprites, position 1 is point 3 + 1 = 4.
int SpritePoint(int count, int position) {
  if (count < 1 || count > kMaxGlideSprites || position < 0 || position >= count) return -1;
  // The layouts of one to four sprites use points 0, 1..2, 3..5 and 6..9.
  return count * (count - 1) / 2 + position;
}

void SpriteGlide::Run(std::string_view argument) {
  const std::optional<std::vector<GlideTarget>> targets = ParseGlideTargets(argument);
  if (!targets) return;
  FrameEffectContext& c = context_;
  Scene& scene = c.scene;
  if (c.hooks.close_message_window) c.hooks.close_message_window();
  scene.SetSpriteSet(scene.sprites.text);

  std::vector<Track> tracks;
  for (size_t i = 0; i < targets->size(); ++i) {
    const int point = SpritePoint(scene.sprites.count, static_cast<int>(i));
    // Targets beyond the current layout's positions are ignored.
    if (point < 0) break;
    tracks.push_back({point, c.vars.S[scene_vars::kPointX + point], c.vars.S[scene_vars::kPointY + point],
                      (*targets)[i]});
  }

  EffectBusy busy(c.flags);
  Surface& frame = c.surfaces.SceneSurface;
  c.pacer.Start();
  // f moves on by the number of periods that Wait reports, so a late loop skips frames instead of
  // slowing the glide.
  for (int f = 0;;) {
    if (c.flags.EffectAbort != 0) {
      // The rest of the glide happens at once, undrawn.
      f = INT32_MAX;
      c.flags.EffectInterrupted = true;
    }
    bool arrived = true;
    for (const Track& t : tracks) {
      c.vars.S[scene_vars::kPointX + t.point] = GlideCoordinate(t.start_x, t.target.x, f, t.target.frames);
      c.vars.S[scene_vars::kPointY + t.point] = GlideCoordinate(t.start_y, t.target.y, f, t.target.frames);
      arrived = arrived && f >= t.target.frames;
    }
    // Leaves before drawing, so the end positions are drawn only by the compose after the loop.
    if (arrived || f == INT32_MAX) break;
    scene.ComposeScene();
    scene.ApplySceneFilter();
    c.clock.CopyToWindow(frame, frame.Bounds(), 0, 0);
    f += c.pacer.Wait(kGlidePeriodMs);
  }

  // Runs on every way out of the loop, aborted or not, so the window shows the sprites at their
  // end points.
  scene.ComposeScene();
  scene.ApplySceneFilter();
  if (c.hooks.compose_window_picture) c.hooks.compose_window_picture();
  c.surfaces.ScreenSurface = frame;
  c.clock.CopyToWindow(c.surfaces.ScreenSurface, c.surfaces.ScreenSurface.Bounds(), 0, 0);
}

}  // namespace tallow
