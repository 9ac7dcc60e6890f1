// Input routing: which part of the engine receives each mouse, wheel, key and
// menu event, and the story's own reactions (skip, auto, shortcuts, panic).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface.h"
#include "platform/menu.h"
#include "text/input.h"

namespace tallow {

class TForm1;

/// What the mouse did, for the screens that take moves, presses and releases
/// through one hook.
enum class MouseAction { Move, Down, Up };

class InputRouter {
 public:
  explicit InputRouter(TForm1& form) : form_(form) {}

  // The window's handlers, as TForm1 receives them.
  void PBMouseMove(int x, int y);
  void PBMouseDown(MouseButton button, int x, int y);
  void PBMouseUp(MouseButton button, int x, int y);
  /// `delta` positive away from the user (wheel up).
  void FormMouseWheel(int delta);
  /// A key-down that repeats a held Shift or Ctrl is ignored.
  void FormKeyDown(Key key);
  void FormKeyUp(Key key);
  void FormKeyPress(char ch);
  /// The window lost the keyboard: no key counts as held any more.
  void ForgetHeldKeys() { shift_held_ = control_held_ = false; }
  /// A menu item or top-bar button was chosen; a disabled or hidden one is ignored.
  void MenuClick(int id);

  /// The story's right click (and the Tab key), by the setting `RC_MODE`:
  /// 0 the right-click menu, 1 hide the window, 2 skip, 3 auto mode (level 5
  /// when none was set), 4 the panic screen. A right click while the
  /// right-click menu is open only closes it.
  void RightClickAction();
  /// Skip mode on (the menu's "スキップ", `RC_MODE` 2): the voice stops.
  void SkipOn();
  /// Auto mode on at the last level S027, `first_level` when there was none.
  void AutoOn(int32_t first_level);
  /// Skip mode off: S060 and S061 cleared; with the window shown in the
  /// story the screen is brought up to date after a fast skip and the quick
  /// buttons are redrawn.
  void StopSkip();
  /// With `force`, or when the setting `BreakonSelect` is on: skip and auto
  /// mode off.
  void LeaveAutoAndSkip(bool force);
  /// The panic screen: "panic.bmp" beside the game over everything, sound
  /// muted, menus locked, until the next click. A missing or unreadable file
  /// is reported on standard error and a black screen is shown instead.
  void ShowPanicScreen();
  void EndPanicScreen();

  // State kept here.
  int mouse_x = 0;  ///< last mouse position over the picture
  int mouse_y = 0;
  bool mouse_moved = false;  ///< since the last timer tick
  bool PopupMenuOpen = false;
  /// The pop-up menu last shown (right-click or quit menu) and where, for the
  /// state dump; items is nullptr before the first one.
  struct ShownPopup {
    const std::vector<MenuItem>* items = nullptr;
    int x = 0;
    int y = 0;
  };
  ShownPopup shown_popup;
  bool PanicShown = false;
  bool WheelBusy = false;

 private:
  void ModeClick(MouseButton button, int x, int y);
  bool AutoBarClick(MouseButton button, int x, int y);
  void StoryClick(MouseButton button, int x, int y);
  Key SwapShiftAndControl(Key key) const;
  void ToggleAuto();
  void OpenLogFromInput();
  void OpenLoad();
  void OpenSave();
  void OpenConfigFromMenu();
  void OpenQuitMenu();
  /// Shows `items` as a pop-up menu at (x, y) and keeps them for the dump.
  void ShowPopup(const std::vector<MenuItem>& items, int x, int y);
  void StopReplaySounds();
  /// Whether the typed capital `ch` comes with Shift held (Shift+V, Shift+C):
  /// then what Shift's own press switched is put back.
  bool ShiftChord(char ch);

  TForm1& form_;
  Surface panic_kept_;  ///< the screen the panic picture covers
  // Shift and Ctrl as the keyboard holds them: a held key repeats its key-down,
  // which must not toggle skip or auto mode again.
  bool shift_held_ = false;
  bool control_held_ = false;
  /// Skip and auto mode as they were before Shift's press switched auto mode.
  struct BeforeShift {
    int32_t skip_state = 0;
    int32_t auto_level = 0;
    int32_t last_auto_level = 0;
    bool kept = false;
  };
  BeforeShift before_shift_;
};

}  // namespace tallow
