// The map screen: building the map, the hover and the click on a place.
#include "screens/map_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

// Progress 0 and 1 share the first picture. Any other value gives nullptr, so Open keeps the
// picture already in `base_`.
const char* BaseName(int32_t progress) {
  switch (progress) {
    case 0:
    case 1: return "map_base1";
    case 2: return "map_base2";
    case 3: return "map_base3";
    default: return nullptr;
  }
}

// For example, place 3 with look 2 gives "mpi32". Look 1 is drawn on ScreenSurface and look 2 on
// SceneSurface, the surface whose squares Hover copies in for a lit place.
std::string IconName(int place, int look) {
  char name[16];
  std::snprintf(name, sizeof name, "mpi%d%d", place, look);
  return name;
}

}  // namespace

bool MapScreen::Available(int place) const {
  if (place < 1 || place > kMapPlaceCount) return false;
  const MapPlace& p = places_[static_cast<size_t>(place - 1)];
  // The place's variable, 0 to 999 once the definition has been read, indexes S directly.
  return p.defined && vars_.S[static_cast<size_t>(p.variable)] != 0;
}

Rect MapScreen::Square(int place) const {
  const MapPlace& p = places_[static_cast<size_t>(place - 1)];
  // The square's right and bottom edges are exclusive, as PlaceAt tests them.
  return Rect{p.x, p.y, p.x + kMapPlaceSize, p.y + kMapPlaceSize};
}

void MapScreen::Open() {
  // While this is set, Hover and Click return at once, so the half-built surfaces are never copied
  // to the window.
  opening_ = true;
  // The frame being covered is saved before ScreenSurface is overwritten.
  CopySurface(surfaces_.ScreenSurface, surfaces_.PrevSurface);
  if (const char* name = BaseName(vars_.S[kMapPictureVar])) {
    Surface picture;
    if (host_.LoadPicture(name, picture)) CopyRect(picture, picture.Bounds(), base_, 0, 0);
  }
  CopySurface(base_, surfaces_.ScreenSurface);
  host_.DrawDayIndicator(surfaces_.ScreenSurface);
  // SceneSurface is copied before any icon is drawn, so it ends up with the second-look icons only
  // and no action marks.
  CopySurface(surfaces_.ScreenSurface, surfaces_.SceneSurface);

  for (int place = 1; place <= kMapPlaceCount; ++place) {
    if (!Available(place)) continue;
    const MapPlace& p = places_[static_cast<size_t>(place - 1)];
    Surface icon;
    if (host_.LoadPicture(IconName(place, 1), icon)) DrawMaskedSideBySide(surfaces_.ScreenSurface, p.x, p.y, icon);
    if (host_.LoadPicture(IconName(place, 2), icon)) DrawMaskedSideBySide(surfaces_.SceneSurface, p.x, p.y, icon);
  }

  // S142 = 1 gives 3 marks at x 664, 690 and 716. S142 of 4 or more gives none, and a negative
  // S142 is clamped to 4.
  const int marks = std::clamp(kMapMaxMarks - vars_.S[kMapActionsVar], 0, kMapMaxMarks);
  Surface mark;
  if (marks > 0 && host_.LoadPicture("map_act", mark)) {
    for (int k = 0; k < marks; ++k) {
      DrawMaskedSideBySide(surfaces_.ScreenSurface, kMapMarkX + kMapMarkStep * k, kMapMarkY, mark);
    }
  }

  host_.ShowScreen();
  open_ = true;
  opening_ = false;
  // The reset follows ShowScreen, so the next Hover compares against no lit place.
  hovered_ = 0;
  passes_ = 0;
}

int MapScreen::PlaceAt(int x, int y) const {
  for (int place = 1; place <= kMapPlaceCount; ++place) {
    if (!Available(place)) continue;
    const Rect s = Square(place);
    // If squares overlap, the lowest-numbered available place wins.
    if (x >= s.left && x < s.right && y >= s.top && y < s.bottom) return place;
  }
  return 0;
}

void MapScreen::Hover(int x, int y) {
  if (!open_ || opening_) return;
  const int place = PlaceAt(x, y);
  if (place == hovered_) return;
  if (hovered_ != 0) {
    const Rect old = Square(hovered_);
    // The old square is restored from ScreenSurface, and the new one is lit from SceneSurface.
    host_.CopyToWindow(surfaces_.ScreenSurface, old, old.left, old.top);
  }
  if (place != 0) {
    const Rect lit = Square(place);
    host_.CopyToWindow(surfaces_.SceneSurface, lit, lit.left, lit.top);
  }
  hovered_ = place;
}

void MapScreen::PassStep(int x, int y) {
  // Hover runs on passes 16, 32, 48 and so on.
  if (++passes_ % kMapHoverPasses == 0) Hover(x, y);
}

bool MapScreen::Click(bool left, int x, int y) {
  if (!open_ || opening_ || !left) return false;
  // A press takes what is under it, as a pointer that moved there would.
  Hover(x, y);
  if (hovered_ == 0) return false;
  const MapPlace& p = places_[static_cast<size_t>(hovered_ - 1)];
  // The map is closed before the target runs. `p` refers into `places_`, which Close does not
  // touch.
  Close();
  host_.RunTarget(p.script, p.label);
  return true;
}

void MapScreen::Close() {
  open_ = false;
  hovered_ = 0;
}

std::vector<int> MapScreen::AvailablePlaces() const {
  std::vector<int> out;
  for (int place = 1; place <= kMapPlaceCount; ++place) {
    if (Available(place)) out.push_back(place);
  }
  return out;
}

}  // namespace tallow
