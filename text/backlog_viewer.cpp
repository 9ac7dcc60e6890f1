/*
 * Draws the log viewer over the backlog buffer. OpenLog keeps the current screen in BlendSurface
 * and builds `base_`, a dimmed copy of SceneSurface with the bar and buttons drawn once; Redraw
 * then copies `base_` to ScreenSurface, lays the visible lines on it and shows it. Mouse, wheel
 * and idle calls change `scroll_` and redraw, while `press_` and `repeat_` carry a held button or
 * a thumb drag from one call to the next. `row_voices_` is rebuilt on every redraw and lets a
 * click find the voice of a row. CloseLog puts the kept screen back and frees the pictures.
 */
#include "text/backlog_viewer.h"

#include <algorithm>

#include "graphics/picture_loader.h"
#include "graphics/pixel_frames.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"
#include "resources/name_case.h"
#include "text/glyph_cell.h"
#include "text/proportional_text.h"
#include "text/text_colour.h"

namespace tallow {

namespace {

// The index in S that OpenLog reads; while it holds 0 the viewer stays shut.
constexpr int kSavingAllowedVar = 28;
constexpr int kBaseBrightness = 40;  // of 256
constexpr int kButtonStep = 2;
constexpr int kWheelStep = 4;
// LogMouseDown sets `repeat_` to 1 and LogIdle counts it up; on reaching 13 (the 12th call) it
// scrolls and resets to 8, so each later scroll needs 5 more calls.
constexpr int kRepeatAt = 13;
constexpr int kRepeatAgain = 8;
constexpr int kIconDy = -2;
constexpr int kBarGap = 4;          // pixels kept clear left of the scroll bar
constexpr int kSmallestLogEm = 8;   // a line is shrunk to fit down to this em at most
// A full-width blank: the private character's place when a line is measured.
constexpr std::string_view kFullWidthBlank = "\x81\x40";

// The line with each private character as a full-width blank, and where
// (byte offsets) the private characters were.
std::string BlankPrivateCharacters(std::string_view line, std::vector<size_t>& at) {
  std::string out(line);
  for (size_t i = 0; i < out.size();) {
    const auto lead = static_cast<unsigned char>(out[i]);
    // A lead byte that is the last byte is passed over as a single byte.
    if (!IsSjisLeadByte(lead) || i + 1 >= out.size()) {
      ++i;
      continue;
    }
    // The two bytes form one code, lead * 256 + trail, which is compared with kGaijiCode.
    const uint32_t code = lead * 256u + static_cast<unsigned char>(out[i + 1]);
    if (code == kGaijiCode) {
      // The blank is also two bytes long, so each recorded offset stays valid in the returned
      // string.
      out.replace(i, 2, kFullWidthBlank);
      at.push_back(i);
    }
    i += 2;
  }
  return out;
}

// Blends the private character's cell into `screen` in white, its 24 x 24
// square centred on an em of `em` pixels whose top-left is (x, y).
void DrawPrivateCharacter(const GlyphCell& cell, int em, Surface& screen, int x, int y) {
  const int left = x + (em - kGaijiSize) / 2 - kGaijiCellOffset;
  const int top = y + (em - kGaijiSize) / 2 - kGaijiCellOffset;
  // The rows cover the square plus the cell's border offset on both sides.
  for (int r = 0; r < kGaijiSize + 2 * kGaijiCellOffset; ++r) {
    const int sy = top + r;
    if (sy < 0 || sy >= screen.height) continue;
    uint8_t* row = screen.Row(sy);
    for (int c = 0; c < kCellWidth; ++c) {
      const int sx = left + c;
      const int m = cell.At(r, c);
      if (m == 0 || sx < 0 || sx >= screen.width) continue;
      // Each channel is blended toward 255, with `m` as a weight out of 256: a channel of 0 with m
      // = 128 gives (0 * 127 + 255 * 128) >> 8 = 127.
      for (int k = 0; k < 3; ++k) row[sx * 3 + k] = static_cast<uint8_t>((row[sx * 3 + k] * (255 - m) + 255 * m) >> 8);
    }
  }
}

}  // namespace

// A line in the log's face, shrunk when it would run under the scroll bar;
// the private character shows its picture, as on the page.
void BacklogViewer::DrawLogLine(std::string_view line, GlyphStyle style, Surface& screen, int x, int y) {
  std::vector<size_t> privates;
  const std::string text = BlankPrivateCharacters(line, privates);
  const RectValues& bar = LogRect(LOG_BAR);
  // `room` is the width from x up to kBarGap pixels before the bar's left edge.
  const int room = bar[0] - kBarGap - x;
  if (bar[0] > x) {
    // Shrinks one em pixel at a time and stops at kSmallestLogEm even when the line is still too
    // wide.
    while (style.size.em_pixels > kSmallestLogEm && MeasureProportionalText(glyphs_.source(), text, style) > room) {
      --style.size.em_pixels;
    }
  }
  DrawProportionalText(glyphs_.source(), text, style, kWhiteColour, screen, x, y);
  for (const size_t at : privates) {
    // Each private character goes at the measured width of the text before it, at the final em
    // size.
    const int before = MeasureProportionalText(glyphs_.source(), std::string_view(text).substr(0, at), style);
    DrawPrivateCharacter(glyphs_.gaiji_cell(), style.size.em_pixels, screen, x + before, y);
  }
}

// Only stores references; nothing is loaded until OpenLog.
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
  // Each surface is emptied before loading, so a picture that fails to load leaves an empty
  // surface and not a previous picture.
  for (const Named& p : pictures) {
    *p.surface = Surface();
    LoadPicture(archives_, p.name, *p.surface);
  }
}

bool BacklogViewer::OpenLog() {
  if (open_ || vars_.S[kSavingAllowedVar] == 0) return false;
  host_.PlayBacklogOpenSound();
  // The screen as it was before opening, which CloseLog puts back.
  CopySurface(surfaces_.ScreenSurface, surfaces_.BlendSurface);
  base_.Resize(surfaces_.SceneSurface.width, surfaces_.SceneSurface.height);
  // The bar and buttons are drawn into the base only once; Redraw copies the base instead of
  // drawing them again.
  ScaleFrame(surfaces_.SceneSurface, base_, kBaseBrightness);
  LoadPictures();
  const RectValues& bar = LogRect(LOG_BAR);
  DrawMaskedSideBySide(base_, bar[0], bar[1], pictures_.bar);
  DrawMaskedSideBySide(base_, LogRect(LOG_BAR_UP)[0], LogRect(LOG_BAR_UP)[1], pictures_.up);
  DrawMaskedSideBySide(base_, LogRect(LOG_BAR_DOWN)[0], LogRect(LOG_BAR_DOWN)[1], pictures_.down);

  scroll_ = 0;
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  // For example, a track from row 10 to row 210 with a thumb 20 pixels high gives a range of 180.
  track_range_ = (inside[3] - inside[1]) - pictures_.thumb.height;
  press_ = BacklogPress::None;
  repeat_ = 0;
  // A pointed state of -1 means the first mouse move draws whatever it points at.
  pointed_button_ = -1;
  pointed_row_ = -1;
  open_ = true;
  Redraw();
  host_.BacklogShown(true);
  return true;
}

void BacklogViewer::CloseLog() {
  if (!open_) return;
  // Shows the kept screen on the window and copies it back into ScreenSurface.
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
  // The min comes last, so it wins: with count 5 and 10 rows, scroll becomes -5, and Redraw's top
  // is max(5 - 10 + 5, 0) = 0.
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
  // A negative LogLines is taken as 0 rows.
  const int lines = std::max(Lines(), 0);
  const int count = log_.count;
  const int top = std::max(count - lines - scroll_, 0);
  // One entry per row shown, all "", so rows without a voice stay empty.
  row_voices_.assign(static_cast<size_t>(std::min(lines, kBacklogLines)), std::string());
  for (int i = 0; i < lines && top + i < count; ++i) {
    const std::string_view line = log_.Line(top + i);
    // The product is taken in 64 bits so that a large pitch times a row cannot overflow int.
    const int y = static_cast<int>(int64_t{window[1]} + int64_t{i} * definition_.LogPitch);
    if (!IsVoiceLine(line)) {
      DrawLogLine(line, style, screen, window[0], y);
      continue;
    }
    // A voice line at the top row has nothing above it to belong to.
    if (i == 0) continue;
    // Only the icon is drawn; the voice's name is kept for IconRow and for replaying.
    row_voices_[static_cast<size_t>(i)] = std::string(line.substr(1));
    DrawMaskedStacked(screen, window[0], y + kIconDy, pictures_.voice);
  }
  // The thumb is drawn only when there is more than one screen of lines and the track has room.
  if (count > lines && track_range_ > 0) {
    const RectValues& bar = LogRect(LOG_BAR);
    const RectValues& inside = LogRect(LOG_BAR_INSIDE);
    // Scroll 0 gives offset 0, putting the thumb at the bottom of the track. With a range of 180,
    // count 50, 10 rows and scroll 20, the offset is 90, so the thumb sits 90 pixels up from the
    // bottom.
    const int64_t offset = int64_t{scroll_} * track_range_ / (count - lines);
    DrawMaskedSideBySide(screen, bar[0] + inside[0],
                         static_cast<int>(int64_t{bar[1]} + inside[1] + track_range_ - offset), pictures_.thumb);
  }
  ShowScreen();
}

bool BacklogViewer::InButton(int index, int x, int y) const {
  const RectValues& r = LogRect(index);
  // The rectangle is left, top, right, bottom, and it includes its left and top edges but not its
  // right and bottom ones.
  return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

bool BacklogViewer::InTrack(int x, int y) const {
  const RectValues& bar = LogRect(LOG_BAR);
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  // LOG_BAR_INSIDE's values are relative to the bar's top-left corner.
  return x >= bar[0] + inside[0] && x < bar[0] + inside[2] && y >= bar[1] + inside[1] && y < bar[1] + inside[3];
}

// The row whose voice icon is under (x, y), or -1.
int BacklogViewer::IconRow(int x, int y) const {
  const RectValues& window = LogRect(LOG_WINDOW);
  const int pitch = definition_.LogPitch;
  // The pitch check keeps the division below from dividing by zero; the icon area is as wide as
  // the voice picture.
  if (pitch <= 0 || x < window[0] || x >= window[0] + pictures_.voice.width || y < window[1]) return -1;
  // For example, with the window top at 100, pitch 30 and y 165, this gives row 2.
  const int row = (y - window[1]) / pitch;
  if (row >= Lines() || row >= static_cast<int>(row_voices_.size())) return -1;
  return row_voices_[static_cast<size_t>(row)].empty() ? -1 : row;
}

// A press in the thumb track scrolls so that the thumb's top lands there.
void BacklogViewer::JumpTo(int y, bool always_redraw) {
  if (track_range_ <= 0) return;
  const RectValues& bar = LogRect(LOG_BAR);
  const RectValues& inside = LogRect(LOG_BAR_INSIDE);
  // `d` is the distance in pixels from the track's top, held within 0..track_range_.
  const int d = std::clamp(y - (bar[1] + inside[1]), 0, track_range_);
  const int before = scroll_;
  // This is the reverse of Redraw's offset: d = 0 gives count - lines (the oldest screen) and d =
  // track_range_ gives 0. With count 50, 10 rows, a range of 180 and d = 90, it gives 40 * 90 /
  // 180 = 20.
  scroll_ = static_cast<int>(int64_t{log_.count - Lines()} * (track_range_ - d) / track_range_);
  ClampScroll();
  // A press always redraws; a drag redraws only when the scroll actually changed.
  if (always_redraw || scroll_ != before) Redraw();
}

void BacklogViewer::DrawPointed(int button) {
  const RectValues& r = LogRect(button);
  // Draws straight onto ScreenSurface, so the next Redraw erases it.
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
    // The up button scrolls back, toward older lines.
    const bool back = InButton(LOG_BAR_UP, x, y);
    ScrollBy(back ? kButtonStep : -kButtonStep);
    pointed_button_ = back ? LOG_BAR_UP : LOG_BAR_DOWN;
    DrawPointed(pointed_button_);
    press_ = back ? BacklogPress::ScrollBack : BacklogPress::ScrollForward;
    // Setting this to 1 starts LogIdle's repeat count.
    repeat_ = 1;
    return;
  }
  if (InTrack(x, y)) {
    press_ = BacklogPress::Thumb;
    JumpTo(y, true);
    return;
  }
  const int row = IconRow(x, y);
  // A row's entry is non-empty whenever IconRow returns it.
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
    // Redraw removes the pointed picture of the button left behind.
    if (pointed_button_ >= 0) Redraw();
    pointed_button_ = button;
    if (button >= 0) DrawPointed(button);
  }
  const int row = IconRow(x, y);
  if (row == pointed_row_) return;
  // Redraw removes the previous pointed icon before the new one is drawn.
  if (pointed_row_ >= 0) Redraw();
  pointed_row_ = row;
  if (row < 0) return;
  const RectValues& window = LogRect(LOG_WINDOW);
  // The same y that Redraw uses for that row's icon.
  DrawMaskedStacked(surfaces_.ScreenSurface, window[0],
                    static_cast<int>(int64_t{window[1]} + int64_t{row} * definition_.LogPitch + kIconDy),
                    pictures_.voice_pointed);
  ShowScreen();
}

void BacklogViewer::LogMouseUp() {
  // Has no open check, so a release after closing still clears the press.
  press_ = BacklogPress::None;
  repeat_ = 0;
}

void BacklogViewer::LogIdle() {
  // `repeat_` at 0 means no scroll button is held.
  if (!open_ || repeat_ == 0) return;
  if (++repeat_ < kRepeatAt) return;
  repeat_ = kRepeatAgain;
  if (press_ == BacklogPress::ScrollBack) ScrollBy(kButtonStep);
  if (press_ == BacklogPress::ScrollForward) ScrollBy(-kButtonStep);
  // ScrollBy's Redraw wiped the pointed button, so it is drawn again.
  if (pointed_button_ >= 0) DrawPointed(pointed_button_);
}

void BacklogViewer::LogWheel(int direction) {
  if (!open_) return;
  ScrollBy(direction > 0 ? kWheelStep : -kWheelStep);
}

}  // namespace tallow
