// The quick buttons' fixed data and rules: the twelve buttons and their
// places, the function keys, the hit test, the filters and the gauge block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/surface.h"

namespace tallow {

inline constexpr int kQuickButtonCount = 12;

/// Button numbers (1-based, as the states S060 + n - 1 count them).
enum QuickButton : int {
  kQuickNone = 0,
  kQuickSkip = 1,
  kQuickAuto = 2,
  kQuickHide = 3,
  kQuickSave = 4,
  kQuickLoad = 5,
  kQuickBacklog = 6,
  kQuickVoice = 7,
  kQuickConfig = 8,
  kQuickFaster = 9,
  kQuickSlower = 10,
  kQuickPlug = 11,
  kQuickLoadScreen = 12,
};

/// A button's rectangle inside the panel, which is also its source in
/// "sys_qbtn2"; a negative x marks a button without a place on the screen.
struct QuickButtonPlace {
  int x = -1;
  int y = 0;
  int width = 0;
  int height = 0;
  bool OnScreen() const { return x >= 0; }
};

inline constexpr std::array<QuickButtonPlace, kQuickButtonCount> kQuickButtonPlaces = {{
    {0, 85, 80, 17},   // 1 skip
    {0, 68, 80, 17},   // 2 auto
    {0, 0, 80, 17},    // 3 hide the window
    {0, 17, 80, 17},   // 4 quick save
    {0, 34, 80, 17},   // 5 quick load
    {0, 102, 80, 17},  // 6 backlog
    {0, 51, 80, 17},   // 7 replay the voice
    {-1, 0, 72, 18},   // 8 config
    {-1, 0, 18, 18},   // 9 auto faster
    {-1, 0, 18, 18},   // 10 auto slower
    {-1, 0, 72, 18},   // 11 plug screen
    {-1, 0, 64, 18},   // 12 load screen
}};

/// The composed panel and where it sits, relative to the message window's
/// corner (`TXW_OFS_X`, `TXW_OFS_Y`).
inline constexpr int kQuickPanelWidth = 80;
inline constexpr int kQuickPanelHeight = 119;
inline constexpr int kQuickPanelDx = 591;
inline constexpr int kQuickPanelDy = 3;
/// The auto gauge's place, relative to the window's corner.
inline constexpr int kAutoGaugeDx = 674;
inline constexpr int kAutoGaugeDy = 0;
/// "sys_qbtn2" holds each look's mask this many pixels to the right of its colour.
inline constexpr int kQuickMaskOffset = 78;
/// The looks of "sys_qbtn2" lie one panel height apart: normal, hovered, pressed.
inline constexpr int kQuickLookPitch = 119;

/// The first button state variable (S060 is button 1's state).
inline constexpr int kQuickStateVar = 60;
/// The pressed state of the load screen's action.
inline constexpr int kLoadScreenPressedVar = 72;
/// Button states: 0 normal, 1 hovered, 2 pressed or active; bit 3 hides.
inline constexpr int32_t kQuickNormal = 0;
inline constexpr int32_t kQuickHovered = 1;
inline constexpr int32_t kQuickPressed = 2;
inline constexpr int32_t kQuickHiddenBit = 8;

/// The button each function key F1..F12 acts as.
inline constexpr std::array<int, kQuickButtonCount> kFunctionKeyButtons = {8, 12, 11, 6, 1, 10, 2, 9, 5, 3, 7, 4};

/// The button of function key Fn (n 1..12); 0 for any other n.
int FunctionKeyButton(int n);

/// The tip a button shows under a resting pointer (UTF-8, as the platform
/// takes it): its name and the function key that acts as it, such as
/// "スキップ (F5)"; empty for any other number.
std::string QuickButtonTip(int button);

/// The rows of "sys_qbtn2" a button state draws from: 0 for the normal look,
/// 119 for hovered (1), 238 for pressed (2); other states draw normal.
int QuickLookOffset(int32_t state);

/// The button whose place, offset by the panel's top-left (panel_x, panel_y),
/// holds the point (left and top inclusive), or 0. The auto marker's square,
/// from (window_x + 728, window_y + 1) to (window_x + 743, window_y + 16)
/// inclusive, counts as the auto button.
int QuickButtonAt(int x, int y, int panel_x, int panel_y, int window_x, int window_y);

/// What the filters and the function keys look at.
struct QuickButtonSituation {
  int32_t game_mode = 0;
  int32_t interaction_mode = 0;
  int32_t scene_origin = 0;      ///< 0 story, 1 gallery replay, 2 recollection replay
  int32_t auto_level = 0;        ///< S026
  int32_t lock_level = 0;        ///< S000
  bool saving_allowed = true;    ///< S028 non-zero
  bool background_animation = false;
  bool unread_stops_skip = false;  ///< the current text is unread and `Seen` is on
};

/// Whether the lock level lets a button save or load, by the rules the menus
/// and the Q and L keys follow: quick save only at S000 0 with S028 set, the
/// two loads and the plug screen at S000 1 or below. Other buttons: true.
bool LockAllows(int button, const QuickButtonSituation& s);

/// The pointer filters: the button the pointer may light (0 when refused).
/// The page-rewind view offers only skip and voice; faster and slower need
/// auto mode; skip is not offered on unread text while `Seen` is on; the
/// backlog not while a choice or other interaction is open; saving and
/// loading only in the story itself (no replay, no background animation,
/// `GameMode` 0) and as the lock level allows.
int FilterPointedButton(int button, const QuickButtonSituation& s);

/// Whether function key's button may act: quick save and plug, the loads,
/// and faster and slower each under their conditions; the rest always.
bool FunctionKeyAllowed(int button, const QuickButtonSituation& s);

/// The block of the marker's mask half that auto level `level` shows: 23
/// pixels wide at x 24, from row (level - 1) x 11 + 8 down to row 117 (so
/// level 1 fills 110 rows and level 10 fills 11).
Rect AutoGaugeBlock(int32_t level);

}  // namespace tallow
