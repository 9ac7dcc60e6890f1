// The quick buttons: composition, drawing, hover, clicks, keys and actions.
#include "screens/quick_buttons.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

// GameMode values: the panel is drawn and pointable only in kStoryMode and kPageViewMode, Press
// ignores kMapMode, and an interaction mode of kSelectionTree both hides the panel and blocks
// presses.
constexpr int kStoryMode = 0;
constexpr int kMapMode = 4;
constexpr int kPageViewMode = 9;
constexpr int kSelectionTree = 6;

// Indices into vars_.S: S000 the lock level, S026 the current auto level (0 while auto mode is
// off), S027 the level kept while auto is off, and S028 non-zero while saving is allowed; an auto
// level runs from 1 to kMaxAutoLevel.
constexpr int kLockLevelVar = 0;
constexpr int kAutoLevelVar = 26;
constexpr int kLastAutoLevelVar = 27;
constexpr int kSavingAllowedVar = 28;
constexpr int kDefaultAutoLevel = 4;
constexpr int kMaxAutoLevel = 10;
constexpr int kFlashMs = 50;

constexpr const char* kAskLoad = "ロードしてよろしいですか？";

// On failure the surface is reset to an empty Surface, so a picture from an earlier load cannot
// linger. Only the panel's result is used, to set ready_.
bool LoadButtonPicture(const ArchiveSet& archives, const char* name, Surface& into) {
  if (LoadPicture(archives, name, into)) return true;
  into = Surface();
  std::fprintf(stderr, "tallow: quick buttons: picture \"%s\" is missing; it is drawn as nothing\n", name);
  return false;
}

// The bytes of row y from pixel x to the row's end, at 3 bytes a pixel: x 10 on a 480-byte stride
// gives offset 30 and 450 bytes. A point outside the surface, or an empty surface, yields an empty
// span rather than a pointer past the pixels.
std::span<const uint8_t> Pixels(const Surface& s, int x, int y) {
  const size_t offset = static_cast<size_t>(x) * 3;
  if (y < 0 || y >= s.height || x < 0 || offset >= s.Stride()) return {};
  return {s.Row(y) + offset, s.Stride() - offset};
}

}  // namespace

// Only references are kept, so the layout, variables, surfaces and host must outlive this object.
QuickButtons::QuickButtons(const LayoutParams& layout, Variables& vars, SurfaceSet& surfaces, QuickButtonsHost& host)
    : layout_(layout), vars_(vars), surfaces_(surfaces), host_(host) {}

// ready_ depends only on "sys_qbtn"; a missing bar or marker just gives zero-sized gauge surfaces.
// The gauge is half the bar's width because the bar holds its colour on the left and its mask on
// the right: a 40-pixel bar gives a 20-pixel gauge.
void QuickButtons::LoadPictures(const ArchiveSet& archives) {
  ready_ = LoadButtonPicture(archives, "sys_qbtn", pictures_.panel);
  LoadButtonPicture(archives, "sys_qbtn2", pictures_.looks);
  LoadButtonPicture(archives, "sys_autobar", pictures_.bar);
  LoadButtonPicture(archives, "sys_auto", pictures_.marker);
  panel_.Resize(kQuickPanelWidth, kQuickPanelHeight);
  panel_base_.Resize(kQuickPanelWidth, kQuickPanelHeight);
  gauge_.Resize(pictures_.bar.width / 2, pictures_.bar.height);
  gauge_base_.Resize(gauge_.width, gauge_.height);
  marker_.Resize(pictures_.marker.width, pictures_.marker.height);
  // A button hovered before a reload is not carried over.
  hovered_ = kQuickNone;
}

// Worked out from the layout on every call, so a change of TXW_OFS_X or TXW_OFS_Y moves the panel
// and the gauge on the next draw.
int QuickButtons::PanelLeft() const { return layout_[TXW_OFS_X] + kQuickPanelDx; }
int QuickButtons::PanelTop() const { return layout_[TXW_OFS_Y] + kQuickPanelDy; }
int QuickButtons::GaugeLeft() const { return layout_[TXW_OFS_X] + kAutoGaugeDx; }
int QuickButtons::GaugeTop() const { return layout_[TXW_OFS_Y] + kAutoGaugeDy; }

// Button n lives at S[kQuickStateVar + n - 1], so callers pass buttons from 1 up, never
// kQuickNone.
int32_t& QuickButtons::State(int button) { return vars_.S[static_cast<size_t>(kQuickStateVar + button - 1)]; }

// A snapshot for the filters: the world's fields plus S026, S000 and S028 read at this moment.
QuickButtonSituation QuickButtons::Situation(const QuickButtonWorld& world) const {
  QuickButtonSituation s;
  s.game_mode = world.game_mode;
  s.interaction_mode = world.interaction_mode;
  s.scene_origin = world.scene_origin;
  s.background_animation = world.background_animation;
  s.unread_stops_skip = world.unread_stops_skip;
  s.auto_level = vars_.S[kAutoLevelVar];
  s.lock_level = vars_.S[kLockLevelVar];
  s.saving_allowed = vars_.S[kSavingAllowedVar] != 0;
  return s;
}

// Does not look at window_shown. Redraw tests that separately, after composing.
bool QuickButtons::MayDraw(const QuickButtonWorld& world) const {
  if (!ready_ || world.effect_running || world.background_animation) return false;
  if (world.game_mode != kStoryMode && world.game_mode != kPageViewMode) return false;
  return world.interaction_mode != kSelectionTree;
}

// --- Composition ------------------------------------------------------------

void QuickButtons::SaveAreas(const Surface& from, int panel_x, int panel_y, int gauge_x, int gauge_y) {
  // The kept areas are what every later Compose starts from. Saving while a panel is already drawn
  // at those places would keep that panel as its own backdrop.
  CopyRect(from, Rect{panel_x, panel_y, panel_x + panel_base_.width, panel_y + panel_base_.height}, panel_base_, 0, 0);
  CopyRect(from, Rect{gauge_x, gauge_y, gauge_x + gauge_base_.width, gauge_y + gauge_base_.height}, gauge_base_, 0, 0);
}

// The panel starts from what lies under it, so that a "sys_qbtn" smaller
// than the panel leaves the backdrop rather than stale pixels around it.
void QuickButtons::Compose(bool skipping) {
  CopySurface(panel_base_, panel_);
  CopyRect(pictures_.panel, pictures_.panel.Bounds(), panel_, 0, 0);
  ComposeGauge();
  // The skip look is forced only from the normal state, so a hovered or hidden skip button keeps
  // its state.
  if (skipping && State(kQuickSkip) == kQuickNormal) State(kQuickSkip) = kQuickPressed;
  BlendButtons();
}

// The bar and the marker are drawn over the gauge's backdrop while auto mode
// is on; the marker keeps only its mask block from the level's row down, so
// the gauge fills from there to the bottom.
void QuickButtons::ComposeGauge() {
  CopySurface(gauge_base_, gauge_);
  const int32_t level = vars_.S[kAutoLevelVar];
  // With auto off, the gauge is just its backdrop, and a pressed auto button goes back to normal
  // so that it follows S026, whoever cleared it.
  if (level == 0) {
    if (State(kQuickAuto) == kQuickPressed) State(kQuickAuto) = kQuickNormal;
    return;
  }
  DrawMaskedSideBySide(gauge_, 0, 0, pictures_.bar);
  // Clearing first drops the previous level's block and leaves every mask byte outside the new
  // block at zero.
  std::fill(marker_.pixels.begin(), marker_.pixels.end(), uint8_t{0});
  const Surface& marker = pictures_.marker;
  // The colour half, the left half of "sys_auto", is copied whole; only the mask is cut to the
  // level.
  CopyRect(marker, Rect{0, 0, marker.width / 2, marker.height}, marker_, 0, 0);
  const Rect block = AutoGaugeBlock(level);
  CopyRect(marker, block, marker_, block.left, block.top);
  DrawMaskedSideBySide(gauge_, 0, 0, marker_);
  // Any non-zero level shows the auto button pressed, whatever its state was.
  State(kQuickAuto) = kQuickPressed;
}

// Each shown button's rows of its look are blended over the panel through
// the look's own mask, which lies 78 pixels to the right.
void QuickButtons::BlendButtons() {
  const Surface& looks = pictures_.looks;
  for (int n = 1; n <= kQuickButtonCount; ++n) {
    const QuickButtonPlace& place = kQuickButtonPlaces[static_cast<size_t>(n - 1)];
    const int32_t state = State(n);
    if (!place.OnScreen() || (state & kQuickHiddenBit) != 0) continue;
    // QuickLookOffset picks the row offset of the state's look within "sys_qbtn2".
    const int offset = QuickLookOffset(state);
    // The row's byte count expressed in kGroupBytes groups, the unit MaskBlendRow works in.
    const int groups = place.width * 3 / static_cast<int>(kGroupBytes);
    for (int r = 0; r < place.height; ++r) {
      const int y = place.y + r;
      // Rows below the panel are not blended.
      if (y >= panel_.height) break;
      const std::span<uint8_t> row(panel_.Row(y) + place.x * 3, static_cast<size_t>(place.width) * 3);
      const int source_y = y + offset;
      // The panel row is both the destination and the first source, so the look is blended in
      // place over what Compose has drawn. The mask comes from the same source row,
      // kQuickMaskOffset pixels to the right.
      MaskBlendRow(row, Pixels(looks, place.x, source_y), row, Pixels(looks, place.x + kQuickMaskOffset, source_y),
                   groups);
    }
  }
}

// --- Drawing ------------------------------------------------------------------

bool QuickButtons::Redraw() {
  const QuickButtonWorld world = host_.World();
  if (!MayDraw(world)) return false;
  // Composing comes before the window test, so panel_ and gauge_ always hold the current states
  // and a later PasteOnto shows them.
  Compose(world.skipping);
  // The panel belongs to the message window: with the window away it stays
  // off the screen, whichever layout is chosen.
  if (!world.window_shown) return false;
  Surface& screen = surfaces_.ScreenSurface;
  // The panel goes both into ScreenSurface and into the window's picture. PanelRedrawn then lets
  // the host keep the message window's backdrop in step.
  CopyRect(panel_, panel_.Bounds(), screen, PanelLeft(), PanelTop());
  CopyRect(gauge_, gauge_.Bounds(), screen, GaugeLeft(), GaugeTop());
  host_.CopyToWindow(panel_, panel_.Bounds(), PanelLeft(), PanelTop());
  host_.CopyToWindow(gauge_, gauge_.Bounds(), GaugeLeft(), GaugeTop());
  host_.PanelRedrawn();
  return true;
}

// The fixed offsets are backdrop coordinates, not frame positions. Without save_areas the areas
// kept earlier are reused.
void QuickButtons::DrawOnBackdrop(Surface& backdrop, bool save_areas) {
  if (!ready_) return;
  if (save_areas) SaveAreas(backdrop, kQuickPanelDx, kQuickPanelDy, kAutoGaugeDx, kAutoGaugeDy);
  Compose(host_.World().skipping);
  PasteOnto(backdrop);
}

void QuickButtons::DrawOnScreen() {
  if (!ready_) return;
  Surface& screen = surfaces_.ScreenSurface;
  // The areas are saved from the screen on every call, so the screen is expected to hold the
  // backdrop there rather than an earlier panel.
  SaveAreas(screen, PanelLeft(), PanelTop(), GaugeLeft(), GaugeTop());
  Compose(host_.World().skipping);
  CopyRect(panel_, panel_.Bounds(), screen, PanelLeft(), PanelTop());
  CopyRect(gauge_, gauge_.Bounds(), screen, GaugeLeft(), GaugeTop());
}

// Does not compose; it shows the result of the last Compose.
void QuickButtons::PasteOnto(Surface& backdrop) const {
  if (!ready_) return;
  CopyRect(panel_, panel_.Bounds(), backdrop, kQuickPanelDx, kQuickPanelDy);
  CopyRect(gauge_, gauge_.Bounds(), backdrop, kAutoGaugeDx, kAutoGaugeDy);
}

// --- Pointer --------------------------------------------------------------------

// Every move starts the states over (a button a script hid stays hidden);
// the button under the pointer is then lit unless it is hidden.
void QuickButtons::Hover(int x, int y) {
  const QuickButtonWorld world = host_.World();
  // When the panel cannot be pointed at, hover and the tip are cleared without a redraw and the
  // states are left as they are.
  if (!ready_ || !world.window_shown || (world.game_mode != kStoryMode && world.game_mode != kPageViewMode)) {
    hovered_ = kQuickNone;
    Point(kQuickNone);
    return;
  }
  // Only the hidden bit is kept, dropping hover and pressed looks. Compose puts the auto look back
  // from S026 and the skip look from the skipping flag.
  for (int n = 1; n <= kQuickButtonCount; ++n) State(n) &= kQuickHiddenBit;
  const int found = QuickButtonAt(x, y, PanelLeft(), PanelTop(), layout_[TXW_OFS_X], layout_[TXW_OFS_Y]);
  int button = FilterPointedButton(found, Situation(world));
  // The tip follows the filtered button whether or not it can be lit; only a hidden one gives no
  // tip.
  Point(button != kQuickNone && (State(button) & kQuickHiddenBit) != 0 ? kQuickNone : button);
  // Only a button in the normal state becomes hovered. Any other leaves nothing hovered, so Click
  // does nothing on it.
  if (button != kQuickNone && State(button) != kQuickNormal) button = kQuickNone;
  if (button != kQuickNone) State(button) = kQuickHovered;
  // Moving within the same button, or over empty space twice, does not redraw.
  if (button == hovered_) return;
  hovered_ = button;
  Redraw();
}

void QuickButtons::Point(int button) {
  // Dismissal is reset only when the pointed button changes, so a clicked button's tip stays away
  // until the pointer reaches another one.
  if (button == pointed_) return;
  pointed_ = button;
  tip_dismissed_ = false;
}

int QuickButtons::TipButton() const {
  // The world is read again on every call, so the tip vanishes as soon as the panel may no longer
  // be drawn.
  if (pointed_ == kQuickNone || tip_dismissed_) return kQuickNone;
  const QuickButtonWorld world = host_.World();
  return world.window_shown && MayDraw(world) ? pointed_ : kQuickNone;
}

void QuickButtons::ResetHover() {
  Point(kQuickNone);
  if (hovered_ == kQuickNone) return;
  // A pressed or hidden state is left alone; only the hover look is undone.
  if (State(hovered_) == kQuickHovered) State(hovered_) = kQuickNormal;
  hovered_ = kQuickNone;
  Redraw();
}

bool QuickButtons::Click() {
  const QuickButtonWorld world = host_.World();
  // A hover left over from before the window was hidden, or from before the pictures failed, must
  // not press anything.
  if (!ready_ || !world.window_shown) hovered_ = kQuickNone;
  if (hovered_ == kQuickNone) return false;
  tip_dismissed_ = true;
  Press(hovered_);
  return true;
}

void QuickButtons::Key(int n) {
  const int button = FunctionKeyButton(n);
  // Press does not depend on hover or on ready_, so keys act even without "sys_qbtn".
  if (button == kQuickNone || !FunctionKeyAllowed(button, Situation(host_.World()))) return;
  Press(button);
}

// --- Actions ---------------------------------------------------------------------

// Pressed for a moment: drawn pressed, shown for 50 ms, then normal again.
void QuickButtons::Flash(int button) {
  // The state changes even when Redraw draws nothing, and the button always ends up normal,
  // including one that was hovered.
  State(button) = kQuickPressed;
  Redraw();
  host_.FlashWait(kFlashMs);
  State(button) = kQuickNormal;
  Redraw();
}

void QuickButtons::AutoOff() {
  // Unlike ToggleAuto, S027 is not updated here, so the level stored at the last toggle is the one
  // that comes back.
  vars_.S[kAutoLevelVar] = 0;
  State(kQuickAuto) = kQuickNormal;
}

// Off keeps the level for the next time; on takes it back (4 when none).
void QuickButtons::ToggleAuto() {
  int32_t& level = vars_.S[kAutoLevelVar];
  int32_t& last = vars_.S[kLastAutoLevelVar];
  if (level != 0) {
    last = level;
    level = 0;
    State(kQuickAuto) = kQuickNormal;
    return;
  }
  // A stored level of 7 comes back as 7; a stored 0 or 12 comes back as 4.
  if (last < 1 || last > kMaxAutoLevel) last = kDefaultAutoLevel;
  level = last;
  State(kQuickAuto) = kQuickPressed;
}

void QuickButtons::ToggleSkip(bool skipping) {
  if (skipping) {
    host_.StopSkip();
    State(kQuickSkip) = kQuickNormal;
  } else {
    host_.StartSkip();
    State(kQuickSkip) = kQuickPressed;
  }
  // Only the button's state is changed here; S026 is untouched, and ComposeGauge shows the button
  // pressed again while the level is non-zero.
  State(kQuickAuto) = kQuickNormal;
}

void QuickButtons::Press(int button) {
  const QuickButtonWorld world = host_.World();
  // The page-rewind view receives every button itself, before any action here runs.
  if (world.interaction_mode == kSelectionTree || world.game_mode == kMapMode) return;
  if (world.game_mode == kPageViewMode) {
    host_.PageViewButton(button);
    return;
  }
  int32_t& level = vars_.S[kAutoLevelVar];
  // Cases that break end with the Redraw below. Cases that return have either drawn already
  // through Flash or Redraw, or leave drawing to the host.
  switch (button) {
    case kQuickSkip:
      ToggleSkip(world.skipping);
      break;
    case kQuickAuto:
      ToggleAuto();
      break;
    case kQuickHide:
      AutoOff();
      Flash(button);
      host_.HideMessageWindow();
      return;
    case kQuickSave:
      Flash(button);
      host_.QuickSave();
      return;
    case kQuickLoad:
      Flash(button);
      // Break rather than return: the panel is drawn once more after the question.
      host_.AskQuickLoad(kAskLoad);
      break;
    case kQuickBacklog:
      AutoOff();
      // The pressed look is drawn before the backlog opens. The state goes back to normal
      // afterwards without a redraw.
      State(button) = kQuickPressed;
      Redraw();
      host_.OpenBacklog();
      State(button) = kQuickNormal;
      return;
    case kQuickVoice:
      host_.ReplayLastVoice();
      return;
    case kQuickConfig:
      host_.OpenConfig();
      return;
    case kQuickFaster:
      // Faster and slower act only while auto is on and stay within 1..10: Faster at 10 stays 10,
      // and Slower at 1 stays 1.
      if (level != 0) level = std::min(level + 1, kMaxAutoLevel);
      break;
    case kQuickSlower:
      if (level != 0) level = std::max(level - 1, 1);
      break;
    case kQuickPlug:
      host_.OpenPlug();
      return;
    case kQuickLoadScreen:
      // The load-screen button's look is kept in its own variable, not in the 1..12 states. It is
      // drawn pressed once, then cleared without a redraw.
      vars_.S[kLoadScreenPressedVar] = kQuickPressed;
      Redraw();
      vars_.S[kLoadScreenPressedVar] = kQuickNormal;
      // The load screen opens only when no effect is running.
      if (!world.effect_running) host_.OpenLoadScreen();
      return;
    default:
      return;
  }
  Redraw();
}

}  // namespace tallow
