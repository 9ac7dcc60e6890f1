// The roll script's interpreter: its commands, fades and waits.
#include "screens/staff_roll.h"

#include <algorithm>
#include <climits>

#include "graphics/pixel_frames.h"
#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"
#include "text/proportional_text.h"

namespace tallow {

namespace {

// Each line is drawn twice, first in this colour shifted kShadowOffset pixels right and down, then
// in kTextColour on top.
constexpr uint32_t kShadowColour = 0x000000;
constexpr uint32_t kTextColour = 0xFFFFFF;
constexpr int kShadowOffset = 2;
// Fade weights run from 0 up to this value; each fade loop ends once the weight reaches it.
constexpr int kFadeEnd = 255;
// How long each poll sleeps while the roll is paused.
constexpr uint32_t kPauseSleepMs = 100;

GlyphStyle RollStyle() { return GlyphStyle{std::string(kRollFace), FontSize::Pixels(kRollTextHeight), false, true}; }

// Slices row r of `area` on a three-bytes-a-pixel surface: for left 10 and width 100 it starts 30
// bytes into the row and spans 300 bytes.
std::span<const uint8_t> RowOf(const Surface& s, Rect area, int r) {
  return {s.Row(area.top + r) + static_cast<size_t>(area.left) * 3, static_cast<size_t>(area.Width()) * 3};
}

// Milliseconds still to go before `target` on a wrapping tick count; 0 when
// it has passed.
uint32_t Remaining(uint32_t target, uint32_t now) {
  // The signed difference survives the counter wrapping: target 5 and now 0xFFFFFFF0 give 21 ms; a
  // passed target gives zero or less, hence 0.
  const auto diff = static_cast<int32_t>(target - now);
  return diff > 0 ? static_cast<uint32_t>(diff) : 0;
}

}  // namespace

// All roll state is reset here, so a roll can run again after another with the default window,
// alignment and surfaces sized to that window.
void StaffRoll::Run(std::span<const uint8_t> script) {
  running_ = true;
  abort_ = false;
  paused_ = false;
  window_ = kDefaultRollWindow;
  alignment_ = RollAlignment{};
  block_.clear();
  after_command_ = true;
  text_.Resize(window_.Width(), window_.Height());
  fade_.Resize(window_.Width(), window_.Height());
  // A WAIT before any RESET or HOOK measures from the start of the roll.
  reference_ = host_.Clock().TickCount();

  for (std::string_view line : SplitRollLines(script)) {
    RunLine(line);
    // A pause holds after the line that set it, pumping messages every kPauseSleepMs, and the host
    // stopping ends the hold.
    while (paused_ && !host_.Stopping()) {
      host_.Clock().ProcessMessages();
      host_.Clock().Sleep(kPauseSleepMs);
    }
    // Checked after each line, so a halt runs no later line.
    if (Halted()) break;
  }

  // The working surfaces and the text block are released before running_ drops.
  text_ = Surface{};
  fade_ = Surface{};
  block_.clear();
  running_ = false;
}

// Consecutive text lines form one block: the first text line after any command starts a new block,
// so PUT draws only the latest block, stored as the whole raw line.
void StaffRoll::RunLine(std::string_view line) {
  const RollLine read = ReadRollLine(line);
  if (read.command == RollCommand::kText) {
    if (after_command_) block_.clear();
    after_command_ = false;
    block_.emplace_back(line);
    return;
  }
  after_command_ = true;
  switch (read.command) {
    case RollCommand::kMusic: host_.Music(RollNumber(read.argument)); break;
    case RollCommand::kPicture: Picture(ReadRollPicture(read.argument)); break;
    case RollCommand::kWindow:
      // The surfaces are resized only when the window parses; a bad window keeps the old one.
      if (ReadRollWindow(read.argument, window_)) {
        text_.Resize(window_.Width(), window_.Height());
        fade_.Resize(window_.Width(), window_.Height());
      }
      break;
    case RollCommand::kPut: Put(RollNumber(read.argument)); break;
    case RollCommand::kErase: Erase(RollNumber(read.argument)); break;
    case RollCommand::kReset:
    // RESET and HOOK both restart the reference the next WAIT measures from.
    case RollCommand::kHook: reference_ = host_.Clock().TickCount(); break;
    case RollCommand::kWait: Wait(RollNumber(read.argument)); break;
    case RollCommand::kCenter: alignment_ = ReadRollAlignment(read.argument); break;
    case RollCommand::kText:
    case RollCommand::kIgnored: break;
  }
}

void StaffRoll::Picture(const RollPicture& picture) {
  Surface loaded;
  // A missing picture keeps the one the scene holds; the fade runs with it.
  if (host_.LoadPicture(picture.name, loaded)) CopyRect(loaded, loaded.Bounds(), surfaces_.SceneSurface, 0, 0);
  // Only speeds 1 and 2 crossfade; speed 2 takes half the step, so its fade lasts about twice as
  // long, and any other speed switches at once.
  if (picture.speed == 1 || picture.speed == 2) {
    const int step = picture.speed == 1 ? kRollPictureStep : kRollPictureStep / 2;
    FramePacer pacer(host_.Clock());
    pacer.Start();
    int w = 0;
    do {
      CrossfadeFrame(surfaces_.SceneSurface, surfaces_.ScreenSurface, surfaces_.BlendSurface, w);
      host_.Clock().CopyToWindow(surfaces_.BlendSurface, surfaces_.BlendSurface.Bounds(), 0, 0);
      // A halt returns before the final copy, so the screen surface keeps its old picture.
      if (Halted()) return;
      // The weight grows by the step times what pacer.Wait returns for the frame period.
      w += step * pacer.Wait(kRollFramePeriodMs);
    } while (w < kFadeEnd);
  }
  // Also runs when there is no fade, so the scene picture becomes the screen either way.
  CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
  host_.Clock().CopyToWindow(surfaces_.SceneSurface, surfaces_.SceneSurface.Bounds(), 0, 0);
}

void StaffRoll::ComposeText() {
  // The text surface starts from the scene's window area, so text is drawn over the picture, not
  // over earlier text.
  CopyRect(surfaces_.SceneSurface, window_, text_, 0, 0);
  const GlyphStyle style = RollStyle();
  GlyphSource& glyphs = host_.Glyphs();
  const int count = static_cast<int>(block_.size());
  for (int i = 0; i < count; ++i) {
    const std::string& line = block_[static_cast<size_t>(i)];
    const int x = RollTextLeft(alignment_.horizontal, window_.Width(), MeasureProportionalText(glyphs, line, style));
    const int y = RollTextTop(alignment_.vertical_centre, window_.Height(), i, count, kRollTextHeight);
    DrawProportionalText(glyphs, line, style, kShadowColour, text_, x + kShadowOffset, y + kShadowOffset);
    DrawProportionalText(glyphs, line, style, kTextColour, text_, x, y);
  }
}

void StaffRoll::FadeWindow(const Surface& from, Rect from_area, const Surface& to, Rect to_area, bool abortable) {
  // The bytes past the last whole group of a row are not blended: they show
  // the old picture until the fade ends.
  CopyRect(from, from_area, fade_, 0, 0);
  // Integer division drops the bytes past the last whole group in each row.
  const int groups = window_.Width() * 3 / static_cast<int>(kGroupBytes);
  BlendWeights pair;
  FramePacer pacer(host_.Clock());
  pacer.Start();
  int w = 0;
  do {
    for (int r = 0; r < window_.Height(); ++r) {
      CrossfadeRowW(pair, RowOf(from, from_area, r), RowOf(to, to_area, r),
                    std::span<uint8_t>(fade_.Row(r), fade_.Stride()), w, groups);
    }
    host_.Clock().CopyToWindow(fade_, fade_.Bounds(), window_.left, window_.top);
    // Only abortable fades stop on a halt; PUT 1's fade always runs to its end.
    if (abortable && Halted()) break;
    w += kRollTextStep * pacer.Wait(kRollFramePeriodMs);
  } while (w < kFadeEnd);
}

void StaffRoll::Put(int n) {
  // Only 0 and 1 draw: 0 puts the block at once, 1 fades it in first; any other value just shows
  // the screen again.
  if (n == 0 || n == 1) ComposeText();
  if (n == 1) FadeWindow(surfaces_.ScreenSurface, window_, text_, text_.Bounds(), false);
  if (n == 0 || n == 1) CopyRect(text_, text_.Bounds(), surfaces_.ScreenSurface, window_.left, window_.top);
  ShowScreen();
}

void StaffRoll::Erase(int n) {
  // ERASE 0 puts the whole scene back at once; ERASE 1 fades only the window area back to the
  // scene and can be cut short by a halt.
  if (n == 0) CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
  if (n == 1) {
    FadeWindow(surfaces_.ScreenSurface, window_, surfaces_.SceneSurface, window_, true);
    CopyRect(surfaces_.SceneSurface, window_, surfaces_.ScreenSurface, window_.left, window_.top);
  }
  ShowScreen();
}

void StaffRoll::Wait(int tenths) {
  FrameClock& clock = host_.Clock();
  // The span is clamped to int32_t so a huge count cannot overflow, and it counts from the
  // reference, so time spent drawing since the last RESET, HOOK or WAIT is included; a negative
  // span puts the target in the past and waits not at all.
  const int64_t span = std::clamp<int64_t>(int64_t{tenths} * kRollWaitUnitMs, INT32_MIN, INT32_MAX);
  const uint32_t target = reference_ + static_cast<uint32_t>(span);
  while (Remaining(target, clock.TickCount()) > 0) {
    clock.ProcessMessages();
    const uint32_t left = Remaining(target, clock.TickCount());
    // The last partial stretch is slept exactly and the loop left without a halt check.
    if (left < static_cast<uint32_t>(kRollWaitUnitMs)) {
      clock.Sleep(left);
      break;
    }
    clock.Sleep(kRollWaitUnitMs);
    if (Halted()) break;
  }
  // The next WAIT measures from when this one ended.
  reference_ = clock.TickCount();
}

void StaffRoll::ShowScreen() {
  host_.Clock().CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

}  // namespace tallow
