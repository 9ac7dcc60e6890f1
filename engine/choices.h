// Choice lists, click maps and the silent switch: opening them from the
// script, hover, taking an option, the click map's timeout and the choice record.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "text/input.h"
#include "script/choice_table.h"

namespace tallow {

class TForm1;

/// `InteractionMode` values of this file (6, the selection tree, is not).
inline constexpr int32_t kWindowChoiceList = 1;
inline constexpr int32_t kFullScreenChoiceList = 2;
inline constexpr int32_t kClickMapMode = 4;
inline constexpr int32_t kSelectionTreeMode = 6;

/// The recorded choices kept in memory (a byte each); recording stops there.
inline constexpr size_t kMaxRecordedChoices = 65536;

class Choices {
 public:
  explicit Choices(TForm1& form) : form_(form) {}

  /// Start-up (and a restart, which reads the archives again): the option
  /// pictures "sys_sw", "sys_sw2", "sys_sww" and "sys_sww2" are to be read
  /// when a list first needs them, so that the first page does not wait for
  /// them. A missing one is then reported on standard error (the wide ones
  /// only when SELECT_EXPAND asks for them); options are drawn as text alone.
  void ForgetPictures() { pictures_.reset(); }

  /// The `select` command: reads the options after the command line. n = 0
  /// shows the list (`InteractionMode` 1, or 2 in the full-screen layout) and
  /// waits for the player (or takes the recorded option while a recollection
  /// replays its choices); n non-zero takes option n at once without showing
  /// anything (an n outside 1..ChoiceCount continues after the "}" line).
  void SelectChoice(int32_t n);
  /// The `clickmap` command: the spots of label `name` in the definition
  /// script "map", the cases after the command line. A missing script or
  /// label is reported and the construct is skipped (the script goes on after
  /// its "}" line).
  void ClickMap(std::string_view name);
  /// The `switch` command: jumps into the selected case, or to the end line.
  void RunSwitch(std::string_view name);

  /// Mouse movement over an open list (modes 1 and 2): redraws when the
  /// option under the mouse changes.
  void HoverChoice(int x, int y);
  /// Mouse movement over a click map (mode 4).
  void HoverClickMap(int x, int y);
  /// A click on an open list or click map: takes the hovered option (nothing
  /// when none is hovered). The window-layout list blinks 4 times (14 while
  /// replaying recorded choices) at 100 ms before the case runs.
  void TakeChoice(MouseButton button);
  /// The 55 ms tick while a choice is open: the click map's timeout.
  void ClickMapTick();
  /// `ReadPos` = the hovered option's case; S010 = 0; the next step fetches.
  void JumpToChoice();
  /// The Up or Down key over a window-layout list: puts the mouse pointer
  /// on the option above or below the hovered one.
  void CursorKey(bool up);
  /// Closes a list without taking an option (a selection wait ended, the
  /// return to the title): a window-layout list restores the screen it covered.
  void CloseList();

  ChoiceTable table;
  int32_t ChoiceCount = 0;
  int32_t HoverIndex = 0;  ///< 1-based, 0 none, -1 right after a list is drawn
  int32_t ChoiceEnd = 0;   ///< the construct's "}" line
  ClickMapTimeoutState ClickMapTimeout;
  std::vector<uint8_t> ChoiceRecord;  ///< chosen option numbers (S161..S163)
  int last_blinks = 0;                ///< how often the last taken option blinked

 private:
  ChoiceListGeometry Geometry() const;
  Rect OptionArea(int k) const;
  void DrawWindowList();
  void DrawFullScreenList();
  void ReplayRecordedChoice();
  void RecordChoice();
  void Blink(int times);
  void CloseClickMap();
  void DrawSpotHighlight(int k, Surface& into);
  Rect SpotArea(int k) const;
  void SetCursor(int cursor);
  bool Skipping() const;
  void Show(const Surface& surface);
  void DrawOptionPicture(Surface& into, int x, int y, const Surface& picture);

  /// Normal and highlighted, normal and wide.
  struct OptionPictures {
    Surface sw, sw2, sww, sww2;
  };
  /// The option pictures, read from the archives on the first call.
  const OptionPictures& Pictures() const;

  TForm1& form_;
  mutable std::optional<OptionPictures> pictures_;
  bool wide_ = false;              ///< the open list uses the wide pictures
  int cursor_ = 0;                 ///< the mouse cursor this file set (0 default)
  bool picture_warning_given_ = false;
  bool replaying_take_ = false;    ///< the next TakeChoice replays a recorded choice
};

}  // namespace tallow
