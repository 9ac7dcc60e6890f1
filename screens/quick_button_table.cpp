// The quick buttons' hit test, filters, function keys and gauge block.
#include "screens/quick_button_table.h"

namespace tallow {

namespace {

constexpr int kStoryMode = 0;
constexpr int kPageViewMode = 9;

// Button 1..12 by number, in the help page's words.
constexpr std::array<const char*, kQuickButtonCount> kQuickButtonNames = {
    "スキップ", "オート", "ウィンドウ消去", "クイックセーブ", "クイックロード", "バックログ",
    "音声再生", "設定",   "オートを速く",   "オートを遅く",   "資料",           "ロード"};

// The auto marker's square beside the gauge, relative to the window's corner.
constexpr int kMarkerLeft = 728, kMarkerRight = 743;
constexpr int kMarkerTop = 1, kMarkerBottom = 16;

// The gauge: the marker's mask block starts at x 24, 23 pixels wide; level 1
// starts at row 8 and each level is 11 rows; the filled part ends at row 117.
constexpr int kGaugeBlockX = 24;
constexpr int kGaugeBlockWidth = 23;
constexpr int kGaugeFirstRow = 8;
constexpr int kGaugeLevelRows = 11;
constexpr int kGaugeFullRows = 110;

}  // namespace

int FunctionKeyButton(int n) {
  if (n < 1 || n > kQuickButtonCount) return kQuickNone;
  return kFunctionKeyButtons[static_cast<size_t>(n - 1)];
}

std::string QuickButtonTip(int button) {
  if (button < 1 || button > kQuickButtonCount) return {};
  std::string tip = kQuickButtonNames[static_cast<size_t>(button - 1)];
  for (int n = 1; n <= kQuickButtonCount; ++n) {
    if (FunctionKeyButton(n) == button) tip += " (F" + std::to_string(n) + ")";
  }
  return tip;
}

int QuickLookOffset(int32_t state) {
  if (state == kQuickHovered) return kQuickLookPitch;
  if (state == kQuickPressed) return 2 * kQuickLookPitch;
  return 0;
}

int QuickButtonAt(int x, int y, int panel_x, int panel_y, int window_x, int window_y) {
  for (int n = 1; n <= kQuickButtonCount; ++n) {
    const QuickButtonPlace& p = kQuickButtonPlaces[static_cast<size_t>(n - 1)];
    if (!p.OnScreen()) continue;
    const int left = panel_x + p.x;
    const int top = panel_y + p.y;
    if (x >= left && x < left + p.width && y >= top && y < top + p.height) return n;
  }
  const int dx = x - window_x;
  const int dy = y - window_y;
  if (dx >= kMarkerLeft && dx <= kMarkerRight && dy >= kMarkerTop && dy <= kMarkerBottom) return kQuickAuto;
  return kQuickNone;
}

bool LockAllows(int button, const QuickButtonSituation& s) {
  switch (button) {
    case kQuickSave:
      return s.lock_level <= 0 && s.saving_allowed;
    case kQuickLoad:
    case kQuickLoadScreen:
    case kQuickPlug:
      return s.lock_level <= 1;
    default:
      return true;
  }
}

int FilterPointedButton(int button, const QuickButtonSituation& s) {
  if (s.game_mode == kPageViewMode && button != kQuickSkip && button != kQuickVoice) return kQuickNone;
  switch (button) {
    case kQuickFaster:
    case kQuickSlower:
      return s.auto_level != 0 ? button : kQuickNone;
    case kQuickSkip:
      return s.unread_stops_skip ? kQuickNone : button;
    case kQuickBacklog:
      return s.interaction_mode != 0 ? kQuickNone : button;
    case kQuickSave:
    case kQuickLoad:
    case kQuickPlug:
    case kQuickLoadScreen:
      if (s.scene_origin != 0 || s.background_animation || s.game_mode != kStoryMode) return kQuickNone;
      return LockAllows(button, s) ? button : kQuickNone;
    default:
      return button;
  }
}

bool FunctionKeyAllowed(int button, const QuickButtonSituation& s) {
  if (button == kQuickFaster || button == kQuickSlower) return s.auto_level >= 1 && s.auto_level <= 10;
  return LockAllows(button, s);
}

Rect AutoGaugeBlock(int32_t level) {
  const int64_t top = (int64_t{level} - 1) * kGaugeLevelRows + kGaugeFirstRow;
  const int64_t rows = kGaugeFullRows - (int64_t{level} - 1) * kGaugeLevelRows;
  if (rows <= 0) return Rect{};
  // Every level's block ends on the same row; a level below 1 (a script may
  // store anything in S026) is cut at the picture's top.
  const int bottom = kGaugeFirstRow + kGaugeFullRows;
  return Rect{kGaugeBlockX, top < 0 ? 0 : static_cast<int>(top), kGaugeBlockX + kGaugeBlockWidth, bottom};
}

}  // namespace tallow
