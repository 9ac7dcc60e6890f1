#include "text/backlog_viewer.h"

#include <algorithm>

#include "graphics/picture_loader.h"
#include "graphics/pixel_frames.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"
#include "text/proportional_text.h"
#include "text/text_colour.h"

namespace tallow {

namespace {

constexpr int kSavingAllowedVar = 28;
constexpr int kBaseBrightness = 40;  // of 256
constexpr int kButtonStep = 2;
constexpr int kWheelStep = 4;
constexpr int kRepeatAt = 13;
constexpr int kRepeatAgain = 8;
constexpr int kIconDy = -2;

}  // namespace

BacklogViewer::BacklogViewer(const GameDefinition& definition, const Variables& vars, const BacklogBuffer& log,
                             SurfaceSet& surfaces, const ArchiveSet& archives, PictureOutput& window,
                             GlyphRenderer& glyphs, BacklogHost& host)
    : definition_(definition),
      vars_(vars),
      log_(log),
      surfaces_(surfaces),
      archives_(archives),
      window_(window),
      glyphs_(glyphs),
      host_(host) {}

void BacklogViewer::LoadPictures() {
  struct Named {
    const char* name;
    Surface* surface;
  };
  const Named pictures[] = {
      {"sys_bl_bar", &pictures_.bar},         {"sys_bl_cur", &pictures_.thumb},
      {"sys_bl_up1", &pictures_.up},          {"sys_bl_up2", &pictures_.up_pointed},
      {"sys_bl_down1", &pictures_.down},      {"sys_bl_down2", &pictures_.down_pointed},
      {"sys_bl_VR1", &pictures_.voice},       {"sys_bl_VR2", &pictures_.voice_pointed},
  };
  for (const Named& p : pictures) {
    *p.surface = Surface();
    LoadPicture(archives_, p.name, *p.surface);
  }
}

bool BacklogViewer::OpenLog() {
  if (open_ || vars_.S[kSavingAllowedVar] == 0) return false;
  host_.PlayBacklogOpenSound();
  CopySurface(surfaces_.ScreenSurface, surfaces_.BlendSurface);
  base_.Resize(surfaces_.SceneSurface.width, surfaces_.SceneSurface.height);
  ScaleFrame(surfaces_.SceneSurface, base_, kBaseBrightness);
  LoadPictures();
  const RectValues& bar = LogRect(LOG_BAR);
  DrawMaskedSideBySide(base_, bar[0], bar[1], pictures_.bar);
  DrawMaskedSideBySide(base_, LogRect(LOG_BAR_UP)[0], LogRect(LOG_BAR_UP)[1], pictures_.up);
  DrawMaskedSideBySide(base_, LogRect(LOG_BAR_DOWN)[0], LogRect(LOG_BAR_DOWN)[1], pictures_.down);

  scroll_ = 0;
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  track_range_ = (inside[3] - inside[1]) - pictures_.thumb.height;
  press_ = BacklogPress::None;
  repeat_ = 0;
  pointed_button_ = -1;
  pointed_row_ = -1;
  open_ = true;
  Redraw();
  host_.BacklogShown(true);
  return true;
}

void BacklogViewer::CloseLog() {
  if (!open_) return;
  window_.CopyToWindow(surfaces_.BlendSurface, surfaces_.BlendSurface.Bounds(), 0, 0);
  CopySurface(surfaces_.BlendSurface, surfaces_.ScreenSurface);
  base_ = Surface();
  pictures_ = BacklogPictures();
  row_voices_.clear();
  open_ = false;
  press_ = BacklogPress::None;
  repeat_ = 0;
  host_.BacklogShown(false);
}

// Scrolling stops at the newest line (0) first and then at the oldest screen
// (count - lines), so that with fewer lines than rows it goes negative and
// shows the same rows.
void BacklogViewer::ClampScroll() {
  scroll_ = std::max(scroll_, 0);
  scroll_ = std::min(scroll_, log_.count - Lines());
}

void BacklogViewer::ScrollBy(int lines) {
  scroll_ += lines;
  ClampScroll();
  Redraw();
}

void BacklogViewer::ShowScreen() {
  window_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

void BacklogViewer::Redraw() {
  Surface& screen = surfaces_.ScreenSurface;
  CopySurface(base_, screen);
  GlyphStyle style = glyphs_.MessageStyle();
  style.size = FontSize::Points(definition_.LogFontSize);
  const RectValues& window = LogRect(LOG_WINDOW);
  const int lines = std::max(Lines(), 0);
  const int count = log_.count;
  const int top = std::max(count - lines - scroll_, 0);
  row_voices_.assign(static_cast<size_t>(std::min(lines, kBacklogLines)), std::string());
  for (int i = 0; i < lines && top + i < count; ++i) {
    const std::string_view line = log_.Line(top + i);
    const int y = static_cast<int>(int64_t{window[1]} + int64_t{i} * definition_.LogPitch);
    if (!IsVoiceLine(line)) {
      DrawProportionalText(glyphs_.source(), line, style, kWhiteColour, screen, window[0], y);
      continue;
    }
    // A voice line at the top row has nothing above it to belong to.
    if (i == 0) continue;
    row_voices_[static_cast<size_t>(i)] = std::string(line.substr(1));
    DrawMaskedStacked(screen, window[0], y + kIconDy, pictures_.voice);
  }
  if (count > lines && track_range_ > 0) {
    const RectValues& bar = LogRect(LOG_BAR);
    const RectValues& inside = LogRect(LOG_BAR_INSIDE);
    const int64_t offset = int64_t{scroll_} * track_range_ / (count - lines);
    DrawMaskedSideBySide(screen, bar[0] + inside[0],
                         static_cast<int>(int64_t{bar[1]} + inside[1] + track_range_ - offset), pictures_.thumb);
  }
  ShowScreen();
}

bool BacklogViewer::InButton(int index, int x, int y) const {
  const RectValues& r = LogRect(index);
  return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

bool BacklogViewer::InTrack(int x, int y) const {
  const RectValues& bar = LogRect(LOG_BAR);
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  return x >= bar[0] + inside[0] && x < bar[0] + inside[2] && y >= bar[1] + inside[1] && y < bar[1] + inside[3];
}

// The row whose voice icon is under (x, y), or -1.
int BacklogViewer::IconRow(int x, int y) const {
  const RectValues& window = LogRect(LOG_WINDOW);
  const int pitch = definition_.LogPitch;
  if (pitch <= 0 || x < window[0] || x >= window[0] + pictures_.voice.width || y < window[1]) return -1;
  const int row = (y - window[1]) / pitch;
  if (row >= Lines() || row >= static_cast<int>(row_voices_.size())) return -1;
  return row_voices_[static_cast<size_t>(row)].empty() ? -1 : row;
}

// A press in the thumb track scrolls so that the thumb's top lands there.
void BacklogViewer::JumpTo(int y, bool always_redraw) {
  if (track_range_ <= 0) return;
  const RectValues& bar = LogRect(LOG_BAR);
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  const int d = std::clamp(y - (bar[1] + inside[1]), 0, track_range_);
  const int before = scroll_;
  scroll_ = static_cast<int>(int64_t{log_.count - Lines()} * (track_range_ - d) / track_range_);
  ClampScroll();
  if (always_redraw || scroll_ != before) Redraw();
}

void BacklogViewer::DrawPointed(int button) {
  const RectValues& r = LogRect(button);
  DrawMaskedSideBySide(surfaces_.ScreenSurface, r[0], r[1],
                       button == LOG_BAR_UP ? pictures_.up_pointed : pictures_.down_pointed);
  ShowScreen();
}

void BacklogViewer::LogMouseDown(MouseButton button, int x, int y) {
  if (!open_) return;
  if (button != MouseButton::Left) {
    CloseLog();
    return;
  }
  if (InButton(LOG_BAR_UP, x, y) || InButton(LOG_BAR_DOWN, x, y)) {
    const bool back = InButton(LOG_BAR_UP, x, y);
    ScrollBy(back ? kButtonStep : -kButtonStep);
    pointed_button_ = back ? LOG_BAR_UP : LOG_BAR_DOWN;
    DrawPointed(pointed_button_);
    press_ = back ? BacklogPress::ScrollBack : BacklogPress::ScrollForward;
    repeat_ = 1;
    return;
  }
  if (InTrack(x, y)) {
    press_ = BacklogPress::Thumb;
    JumpTo(y, true);
    return;
  }
  const int row = IconRow(x, y);
  if (row >= 0) host_.PlayVoiceByName(row_voices_[static_cast<size_t>(row)]);
}

void BacklogViewer::LogMouseMove(int x, int y) {
  if (!open_) return;
  if (press_ == BacklogPress::Thumb) {
    JumpTo(y, false);
    return;
  }
  const int button = InButton(LOG_BAR_UP, x, y) ? LOG_BAR_UP : (InButton(LOG_BAR_DOWN, x, y) ? LOG_BAR_DOWN : -1);
  if (button != pointed_button_) {
    if (pointed_button_ >= 0) Redraw();
    pointed_button_ = button;
    if (button >= 0) DrawPointed(button);
  }
  const int row = IconRow(x, y);
  if (row == pointed_row_) return;
  if (pointed_row_ >= 0) Redraw();
  pointed_row_ = row;
  if (row < 0) return;
  const RectValues& window = LogRect(LOG_WINDOW);
  DrawMaskedStacked(surfaces_.ScreenSurface, window[0],
                    static_cast<int>(int64_t{window[1]} + int64_t{row} * definition_.LogPitch + kIconDy),
                    pictures_.voice_pointed);
  ShowScreen();
}

void BacklogViewer::LogMouseUp() {
  press_ = BacklogPress::None;
  repeat_ = 0;
}

void BacklogViewer::LogIdle() {
  if (!open_ || repeat_ == 0) return;
  if (++repeat_ < kRepeatAt) return;
  repeat_ = kRepeatAgain;
  if (press_ == BacklogPress::ScrollBack) ScrollBy(kButtonStep);
  if (press_ == BacklogPress::ScrollForward) ScrollBy(-kButtonStep);
  if (pointed_button_ >= 0) DrawPointed(pointed_button_);
}

void BacklogViewer::LogWheel(int direction) {
  if (!open_) return;
  ScrollBy(direction > 0 ? kWheelStep : -kWheelStep);
}

}  // namespace tallow
