// The plug screen: an information page whose items unlock through system
// variables, each lit with a line of explanation while the pointer rests on
// it, rolled in over the story and back out.
#pragma once

#include <string_view>
#include <vector>

#include "graphics/frame_clock.h"
#include "graphics/surface_set.h"
#include "script/variables.h"

namespace tallow {

inline constexpr int kPlugItemCount = 23;
inline constexpr int kPlugExitItem = 23;
/// Items 1 to 22 are shown while S119 to S140 are non-zero; the exit always.
inline constexpr int kPlugFirstVar = 119;
/// The explanation strips: 616 x 28 each, item i at rows 28 (i - 1) of
/// "plug_exp", shown at (9, 552).
inline constexpr int kPlugStripWidth = 616;
inline constexpr int kPlugStripHeight = 28;
inline constexpr int kPlugStripX = 9;
inline constexpr int kPlugStripY = 552;
/// The roll between the page and the story: 32 rows a 10-ms period.
inline constexpr int kPlugRollStep = 32;
inline constexpr int kPlugRollPeriodMs = 10;

/// Item `item`'s rectangle (1 to 23; right and bottom exclusive); empty
/// for any other number.
Rect PlugItemRect(int item);

/// One frame of a roll: the first `h` rows are `top` squeezed into h rows,
/// the other 600 - h rows `bottom` squeezed into them (row r of n squeezed
/// rows takes source row (r x (153600 / n)) / 256). Both sources are
/// 800 x 600; `h` is clamped to 0..600.
void SqueezeRoll(const Surface& top, const Surface& bottom, int h, Surface& out);

class PlugScreenHost {
 public:
  virtual ~PlugScreenHost() = default;
  /// The clock, event pump and window picture of the rolls.
  virtual FrameClock& Clock() = 0;
  /// Loads a picture by name into `out`; false leaves `out` as it was.
  virtual bool LoadPicture(std::string_view /*name*/, Surface& /*out*/) { return false; }
  /// Sets or clears `MenusLocked` and brings the menus in line with it.
  virtual void LockMenus(bool /*locked*/) {}
  /// Sets or clears `PresentationBusy` (the input waits while it is set).
  virtual void SetBusy(bool /*busy*/) {}
};

class PlugScreen {
 public:
  /// Puts the page into `ScreenSurface` of `surfaces` while it is up.
  PlugScreen(SurfaceSet& surfaces, const Variables& vars, PlugScreenHost& host)
      : surfaces_(surfaces), vars_(vars), host_(host) {}

  /// Composes the page from the shown items and rolls it in; nothing is lit.
  void Open();
  /// The first shown item (1 to 23) under (x, y); 0 for none.
  int ItemAt(int x, int y) const;
  /// The pointer moved: lights the item under it with its explanation.
  void Hover(int x, int y);
  /// A press: left on the exit, or right or middle anywhere, leaves; true then.
  bool Click(bool left, int x, int y);
  /// Rolls the story back in and gives the menus back.
  void Leave();

  bool open() const { return open_; }
  int hovered() const { return hovered_; }
  bool Shown(int item) const;
  /// The shown items, in order (for the state dump).
  std::vector<int> ShownItems() const;

 private:
  void Roll(const Surface& top, const Surface& bottom);

  SurfaceSet& surfaces_;
  const Variables& vars_;
  PlugScreenHost& host_;
  Surface page_{kScreenWidth, kScreenHeight};  ///< "plug_0" with the shown items
  Surface lit_{kScreenWidth, kScreenHeight};   ///< every item lit ("plug_2")
  Surface strips_;                             ///< "plug_exp"
  Surface story_;                              ///< the story frame under the page
  bool open_ = false;
  int hovered_ = 0;
};

}  // namespace tallow
