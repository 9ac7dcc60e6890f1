// The gallery viewer's drawing, hit test, hover fades, presses, picture show
// with its scroll, and the scene replay hand-off.
#include "screens/gallery_viewer.h"

#include <algorithm>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/scene.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

// Hovering raises an element to this level. FrameStep then lowers it by one each pass, so a
// released element fades back over 16 passes; a playing track's pulse at kPlayingLevel lasts twice
// as long.
constexpr int kLitLevel = 16;
constexpr int kPlayingLevel = 32;
constexpr int kMusicRoomBeat = 32;  ///< passes between the music room's pulses
// A picture at least this many rows tall and at least the screen's width is scrolled; a smaller
// one is copied whole. Each scroll step moves kScrollRows times the number of 30 ms periods the
// host reports as waited.
constexpr int kTallPicture = 700;   ///< rows from which a picture scrolls
constexpr int kScrollRows = 20;     ///< rows a scroll period moves
constexpr int kScrollPeriodMs = 30;

// Half-open on the right and bottom. An unset rectangle of all -1 never holds a point, because x
// >= -1 and x < -1 cannot both be true.
bool Holds(Rect r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Clamps to the surface, so a rectangle wholly off the surface comes out empty and callers skip
// it.
Rect Clip(Rect r, const Surface& s) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.width), std::min(r.bottom, s.height)};
}

}  // namespace

GalleryViewer::GalleryViewer(SurfaceSet& surfaces, const ArchiveSet& archives, GlyphRenderer& glyphs,
                             SceneUnlocks& unlocks, GalleryViewerHost& host)
    : surfaces_(surfaces), archives_(archives), glyphs_(glyphs), unlocks_(unlocks), host_(host) {}

void GalleryViewer::ReadStartupLists(std::span<const std::string_view> lines) {
  DefinitionWarnings warnings;
  // Only this read passes a warnings list, so problems in "2_VIEW_1" and "VIEW_2" are not reported
  // at start-up.
  const GalleryView pictures = ReadGalleryView(lines, "VIEW_1", &warnings);
  unlocks_.gallery_pictures = pictures.pictures;
  view1_pictures_ = static_cast<int>(pictures.pictures.size());
  // The second picture view numbers on from the first; its pictures join the
  // list so that showing them marks their bits too.
  const GalleryView more = ReadGalleryView(lines, "2_VIEW_1");
  // Appended after VIEW_1's pictures, which is the numbering FirstPictureBit uses. For example, if
  // VIEW_1 has 120 pictures, the first picture of "2_VIEW_1" is bit 120.
  unlocks_.gallery_pictures.insert(unlocks_.gallery_pictures.end(), more.pictures.begin(), more.pictures.end());
  unlocks_.gallery_scenes = GalleryScenes(ReadGalleryView(lines, "VIEW_2"));
  for (const std::string& w : warnings) host_.Warn(w);
  if (unlocks_.gallery_pictures.size() > unlocks_.CgSeen.kBits) {
    host_.Warn("view: more than 4000 gallery pictures; the ones past 4000 are never marked seen");
  }
}

// Only "2_VIEW_1" is offset; every other view numbers its pictures from bit 0.
int GalleryViewer::FirstPictureBit() const { return view_.name == "2_VIEW_1" ? view1_pictures_ : 0; }

// The definition lines are fetched again on every opening, and the warnings from reading them go
// to the host.
bool GalleryViewer::Open(std::string_view name) {
  const std::vector<std::string_view> lines = host_.ViewDefinitionLines();
  DefinitionWarnings warnings;
  GalleryView view = ReadGalleryView(lines, name, &warnings);
  for (const std::string& w : warnings) host_.Warn(w);
  // On failure the viewer keeps its current view, pictures and state.
  if (!view.found) {
    host_.Warn("viewer: \"view\" has no view \"" + view.name + "\"");
    return false;
  }
  FreeViewPictures();
  view_ = std::move(view);
  open_ = true;
  host_.ViewerOpened();
  // States are computed before anything is drawn, since DrawSet picks plates by state and
  // DrawPercentage uses the totals gathered here. A music room starts silent; its tracks begin
  // only on a press.
  ComputeStates();
  LoadViewPictures();
  if (view_.kind != GalleryKind::MusicRoom) host_.PlayMusic(view_.music);
  set_ = 0;
  hovered_ = 0;
  showing_ = false;
  levels_.fill(0);
  current_track_ = 0;
  DrawSet();
  return true;
}

// Out-of-range arguments give None, so callers may ask about any set or cell.
CellState GalleryViewer::state(int set, int cell) const {
  if (set < 0 || set >= kGalleryMaxSets || cell < 0 || cell > kGalleryCells) return CellState::None;
  return states_[static_cast<size_t>(set)][static_cast<size_t>(cell)];
}

// Rounds down: 37 seen out of 120 gives 3700 / 120 = 30. No pictures at all counts as 100.
int GalleryViewer::percentage() const {
  if (picture_total_ == 0 || seen_total_ >= picture_total_) return 100;
  return seen_total_ * 100 / picture_total_;
}

// Works out every cell's state; a picture view without a second plate
// counts an entry with one seen picture as wholly seen, and says so in the
// picture bits.
void GalleryViewer::ComputeStates() {
  // Sets past the view's set_count stay None, so they can never be hit.
  for (auto& row : states_) row.fill(CellState::None);
  seen_total_ = 0;
  picture_total_ = 0;
  const int base = FirstPictureBit();
  for (size_t s = 0; s < view_.sets.size(); ++s) {
    auto& row = states_[s];
    for (int n = 1; n <= kGalleryCells; ++n) {
      const GalleryEntry& entry = view_.sets[s].entries[static_cast<size_t>(n)];
      // In a music room every cell counts as Partly whether or not an entry line exists, so all 50
      // cells can be hit.
      if (view_.kind == GalleryKind::MusicRoom) {
        row[static_cast<size_t>(n)] = CellState::Partly;
        continue;
      }
      if (!entry.present) continue;
      CellState& state = row[static_cast<size_t>(n)];
      if (view_.kind == GalleryKind::PictureMusic) {
        state = CellState::Partly;
        continue;
      }
      if (view_.kind == GalleryKind::Scenes) {
        state = host_.SceneFlag(entry.flag) ? CellState::Seen : CellState::Locked;
        continue;
      }
      const int total = static_cast<int>(entry.pictures.size());
      int seen = 0;
      for (int k = 0; k < total; ++k) seen += unlocks_.CgSeen.Test(base + entry.first_picture + k) ? 1 : 0;
      // Example: an entry with 4 pictures and 1 seen, in a view without a second plate, sets all 4
      // bits and counts as Seen with 4 of 4 pictures seen.
      if (seen > 0 && !view_.has_plate2()) {
        for (int k = 0; k < total; ++k) unlocks_.CgSeen.Set(base + entry.first_picture + k);
        seen = total;
      }
      state = seen == 0 ? CellState::Locked : seen == total ? CellState::Seen : CellState::Partly;
      seen_total_ += seen;
      picture_total_ += total;
    }
  }
}

void GalleryViewer::LoadViewPictures() {
  const auto load = [&](const std::string& name, Surface& into) {
    into = Surface();
    if (name.empty()) return;
    if (!LoadPicture(archives_, name, into)) host_.Warn("viewer: no picture \"" + name + "\"");
  };
  load(view_.plate, plate_);
  load(view_.plate2, plate2_);
  load(view_.per_num, digits_);
}

void GalleryViewer::FreeViewPictures() {
  plate_ = Surface();
  plate2_ = Surface();
  digits_ = Surface();
  load_ = Surface();
}

Rect GalleryViewer::CellRect(int cell) const {
  const GalleryPoint p = view_.cells[static_cast<size_t>(cell)];
  return Rect{p.x, p.y, p.x + view_.cell_width, p.y + view_.cell_height};
}

// Numbers 1..50 are cells; the other numbers are the element constants. Any other number gives an
// empty Rect.
Rect GalleryViewer::ElementRect(int element) const {
  if (element >= 1 && element <= kGalleryCells) return CellRect(element);
  if (element == kElementNext) return view_.next;
  if (element == kElementPrev) return view_.prev;
  if (element == kElementExit) return view_.exit;
  if (element >= kElementPage0 && element < kElementPage0 + kGalleryPageButtons) {
    return view_.pages[static_cast<size_t>(element - kElementPage0)].area;
  }
  if (element >= kElementView0 && element < kElementView0 + kGalleryViewButtons) {
    return view_.views[static_cast<size_t>(element - kElementView0)].area;
  }
  return Rect{};
}

int GalleryViewer::ElementAt(int x, int y) const {
  // Cells are tested first and return at once, and only cells above Locked can be hit. The loop
  // stops before 50, so cell 50 is drawn but never hit.
  for (int n = 1; n < kGalleryCells; ++n) {
    if (state(set_, n) > CellState::Locked && Holds(CellRect(n), x, y)) return n;
  }
  // The tests below do not return early, so a later match overrides an earlier one: view buttons
  // win over page buttons, page buttons over EXIT, and EXIT over PREV and NEXT.
  int element = 0;
  if (Holds(view_.next, x, y)) element = kElementNext;
  if (Holds(view_.prev, x, y)) element = kElementPrev;
  if (Holds(view_.exit, x, y)) element = kElementExit;
  for (int n = 0; n < kGalleryPageButtons; ++n) {
    const GalleryButton& b = view_.pages[static_cast<size_t>(n)];
    if (b.ShownOn(set_) && Holds(b.area, x, y)) element = kElementPage0 + n;
  }
  for (int d = 0; d < kGalleryViewButtons; ++d) {
    const GalleryButton& b = view_.views[static_cast<size_t>(d)];
    // A view named "VIEW_d" cannot hit its own button Md: for "VIEW_3", name[5] is '3', so M3 is
    // skipped.
    const bool excluded = view_.name.size() > 5 && view_.name[5] == static_cast<char>('0' + d);
    if (!excluded && b.ShownOn(set_) && Holds(b.area, x, y)) element = kElementView0 + d;
  }
  return element;
}

// The set's two pictures, the plates by state, the percentage; then the
// whole screen to the window.
void GalleryViewer::DrawSet() {
  const GallerySet& set = view_.sets[static_cast<size_t>(set_)];
  // When a picture fails to load, the surface keeps its previous contents and only a warning is
  // given.
  if (LoadPicture(archives_, set.normal, load_)) {
    CopyIntoFrame(load_, surfaces_.SceneSurface);
  } else {
    host_.Warn("viewer: no picture \"" + set.normal + "\"");
  }
  if (LoadPicture(archives_, set.lit, load_)) {
    CopyIntoFrame(load_, surfaces_.BgSurface);
  } else {
    host_.Warn("viewer: no picture \"" + set.lit + "\"");
  }
  // Copied before any plate is drawn, so BlendSurface holds the bare lit picture that LightElement
  // shows.
  CopyIntoFrame(surfaces_.BgSurface, surfaces_.BlendSurface);
  if (view_.kind != GalleryKind::MusicRoom) {
    for (int n = 1; n <= kGalleryCells; ++n) {
      const GalleryPoint p = view_.cells[static_cast<size_t>(n)];
      const CellState s = state(set_, n);
      // A locked plate goes on the normal picture only. A partly-seen plate goes on both, so the
      // fade between the two keeps it.
      if (s == CellState::Locked && plate_.width > 0) DrawMaskedSideBySide(surfaces_.SceneSurface, p.x, p.y, plate_);
      if (s == CellState::Partly && plate2_.width > 0) {
        DrawMaskedSideBySide(surfaces_.SceneSurface, p.x, p.y, plate2_);
        DrawMaskedSideBySide(surfaces_.BgSurface, p.x, p.y, plate2_);
      }
    }
  }
  if (view_.kind == GalleryKind::Pictures) DrawPercentage();
  CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
  host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

void GalleryViewer::DrawPercentage() {
  if (digits_.width < 2 || digits_.height < 10 || picture_total_ == 0) return;
  const int w = digits_.width / 2;
  const GalleryPoint at = view_.per_pos;
  // When all pictures are seen, "100" fills all three digit slots. Otherwise at most two digits
  // are drawn in the middle and right slots: 7% draws only "7", in the right slot.
  if (seen_total_ >= picture_total_) {
    DrawDigit(1, at.x, at.y);
    DrawDigit(0, at.x + w, at.y);
    DrawDigit(0, at.x + 2 * w, at.y);
    return;
  }
  const int p = percentage();
  if (p >= 10) DrawDigit(p / 10, at.x + w, at.y);
  DrawDigit(p % 10, at.x + 2 * w, at.y);
}

// One digit of `PER_NUM` (colour left, mask right, digits stacked) into
// `SceneSurface`; the rows and columns outside the screen are left out.
void GalleryViewer::DrawDigit(int digit, int x, int y) {
  // Each digit occupies half the picture's width (colour on the left, mask on the right) and a
  // tenth of its height. A digit that would cross the left or right edge is skipped whole, while
  // rows are clipped one by one.
  const int w = digits_.width / 2;
  const int h = digits_.height / 10;
  Surface& d = surfaces_.SceneSurface;
  if (x < 0 || x + w > d.width) return;
  const int groups = w * 3 / static_cast<int>(kGroupBytes);
  const size_t bytes = static_cast<size_t>(w) * 3;
  for (int r = 0; r < h; ++r) {
    const int dy = y + r;
    if (dy < 0 || dy >= d.height) continue;
    // Digit d starts at row d * h of the digit picture, since the ten digits are stacked from 0
    // down.
    const uint8_t* src = digits_.Row(digit * h + r);
    uint8_t* dst = d.Row(dy) + static_cast<size_t>(x) * 3;
    // The destination row serves as both the base and the output. The mask is read from the same
    // source row, offset by the width of the colour half.
    MaskBlendRow({dst, bytes}, {src, bytes}, {dst, bytes}, {src + bytes, bytes}, groups);
  }
}

void GalleryViewer::LightElement(int element) {
  // Shows the lit look at once from BlendSurface; FrameStep fades it back once the element is no
  // longer hovered.
  const Rect r = Clip(ElementRect(element), surfaces_.ScreenSurface);
  if (r.Empty()) return;
  CopyRect(surfaces_.BlendSurface, r, surfaces_.ScreenSurface, r.left, r.top);
  host_.CopyToWindow(surfaces_.ScreenSurface, r, r.left, r.top);
}

void GalleryViewer::RestoreCaption() {
  if (!view_.has_caption()) return;
  const Rect r = Clip(view_.caption, surfaces_.ScreenSurface);
  if (r.Empty()) return;
  CopyRect(surfaces_.SceneSurface, r, surfaces_.ScreenSurface, r.left, r.top);
  host_.CopyToWindow(surfaces_.ScreenSurface, r, r.left, r.top);
}

void GalleryViewer::ShowCaption(int cell) {
  if (!view_.has_caption()) return;
  const Rect c = view_.caption;
  const Rect r = Clip(c, surfaces_.ScreenSurface);
  if (r.Empty()) return;
  CopyRect(surfaces_.SceneSurface, r, surfaces_.ScreenSurface, r.left, r.top);
  const GalleryEntry& entry = view_.sets[static_cast<size_t>(set_)].entries[static_cast<size_t>(cell)];
  // The caption's centre is moved 10 pixels left and its middle 3 rows up. For the area {100, 400,
  // 300, 440} with a 16-pixel font, x0 = 190 and y = 400 + 12 - 3 = 409.
  const int x0 = (c.left + c.right) / 2 - 10;
  const int y = c.top + (c.bottom - c.top - host_.FontSize()) / 2 - 3;
  glyphs_.DrawTextCentred(entry.caption, x0, y, 0, surfaces_.ScreenSurface);
  host_.CopyToWindow(surfaces_.ScreenSurface, r, r.left, r.top);
}

void GalleryViewer::Hover(int x, int y) {
  // Ignored while a picture is shown, so the set's hover effects do not draw over it.
  if (!open_ || showing_) return;
  const int element = ElementAt(x, y);
  if (element == 0) {
    RestoreCaption();
    hovered_ = 0;
    return;
  }
  if (element <= kGalleryCells) {
    LightElement(element);
    // The caption is redrawn only when the hovered cell changes, not on every move within the same
    // cell.
    if (view_.kind == GalleryKind::Scenes && element != hovered_) ShowCaption(element);
  } else if (element == kElementNext || element == kElementPrev) {
    // PREV and NEXT light up only when there is somewhere to go, or in a music room, where they
    // stop and resume music.
    if (view_.set_count > 1 || view_.kind == GalleryKind::MusicRoom) LightElement(element);
  } else if (element < kElementView0) {
    LightElement(element);
  }
  // The level is set even when nothing was drawn, but FrameStep fades only cells, NEXT, PREV, EXIT
  // and the page buttons.
  levels_[static_cast<size_t>(element)] = kLitLevel;
  hovered_ = element;
}

// Fades one element back from its lit look: A is the normal set, B the lit
// one, over whole groups of 8 pixels covering the element's width.
void GalleryViewer::BlendElement(int element) {
  // The level is lowered before use, so the first pass after hovering blends at 15 * 8 = 120.
  int& level = levels_[static_cast<size_t>(element)];
  --level;
  Surface& screen = surfaces_.ScreenSurface;
  Rect r = ElementRect(element);
  // The width is rounded up to whole groups of 8 pixels, so a 13-pixel-wide element is blended
  // over 16 pixels.
  r.right = r.left + (r.Width() + 7) / 8 * 8;
  r = Clip(r, screen);
  if (r.Empty()) return;
  SetBlendWeights(weights_, level * 8);
  const size_t bytes = static_cast<size_t>(r.Width()) * 3;
  const int groups = static_cast<int>(bytes / kGroupBytes);
  const size_t offset = static_cast<size_t>(r.left) * 3;
  for (int y = r.top; y < r.bottom; ++y) {
    CrossfadeRow(weights_, {surfaces_.SceneSurface.Row(y) + offset, bytes},
                 {surfaces_.BgSurface.Row(y) + offset, bytes}, {screen.Row(y) + offset, bytes}, groups);
  }
}

void GalleryViewer::FrameStep() {
  if (!open_ || showing_) return;
  ++passes_;
  // Every 32 passes while the host reports music playing, NEXT and the playing track are lit
  // again, so they pulse.
  if (view_.kind == GalleryKind::MusicRoom && passes_ % kMusicRoomBeat == 0 && host_.MusicPlaying()) {
    levels_[kElementNext] = kLitLevel;
    if (current_track_ >= 1 && current_track_ < kGalleryCells) {
      levels_[static_cast<size_t>(current_track_)] = kPlayingLevel;
    }
  }
  bool blended = false;
  const auto fade = [&](int element) {
    // The hovered element keeps its lit look; fading starts once the pointer leaves it.
    if (element == hovered_ || levels_[static_cast<size_t>(element)] <= 0) return;
    BlendElement(element);
    blended = true;
  };
  for (int n = 1; n < kGalleryCells; ++n) fade(n);
  fade(kElementNext);
  fade(kElementPrev);
  fade(kElementExit);
  for (int n = 0; n < kGalleryPageButtons; ++n) fade(kElementPage0 + n);
  // The window is updated once per pass, and only when some element was blended.
  if (blended) host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

void GalleryViewer::Press(int button) {
  // The scroll lets the window's messages run: a press then does nothing.
  if (!open_ || busy_) return;
  // Button 1 goes back: from a shown picture to its set, or from the set out of the view.
  if (button == 1) {
    // Backs out one level: from a picture to its set, from the set out of the
    // view. A view's own EXIT button may be missing or off the screen.
    if (!showing_) {
      Leave();
      return;
    }
    hovered_ = 0;
    showing_ = false;
    DrawSet();
    return;
  }
  const int element = hovered_;
  // A view button opens "VIEW_" followed by its digit; M2, for example, opens "VIEW_2".
  if (element >= kElementView0 && element < kElementView0 + kGalleryViewButtons) {
    FreeViewPictures();
    Open("VIEW_" + std::to_string(element - kElementView0));
    return;
  }
  if (element >= kElementPage0 && element < kElementPage0 + kGalleryPageButtons) {
    const int target = view_.pages[static_cast<size_t>(element - kElementPage0)].target;
    // A target past the view's sets would draw a set that was never read.
    if (target < 0 || target >= view_.set_count) {
      host_.Warn("viewer: page button P" + std::to_string(element - kElementPage0) + " goes to set " +
                 std::to_string(target) + ", which the view does not have");
      return;
    }
    set_ = target;
    DrawSet();
    return;
  }
  const bool cell = element >= 1 && element <= kGalleryCells;
  // The screen is restored from the normal picture first, so only the newly pressed cell shows
  // lit. The cell number is the music number.
  if (view_.kind == GalleryKind::PictureMusic && cell) {
    CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
    LightElement(element);
    host_.PlayMusic(element);
    current_track_ = element;
    return;
  }
  if (view_.kind == GalleryKind::MusicRoom) {
    PressMusicRoom(element);
    return;
  }
  if (view_.kind == GalleryKind::Scenes && cell) {
    const GalleryEntry& entry = view_.sets[static_cast<size_t>(set_)].entries[static_cast<size_t>(element)];
    // The hover is cleared only when the host accepts the replay.
    if (host_.ReplayScene(entry.script)) hovered_ = 0;
    return;
  }
  // While a picture is shown, button 0 steps to the next seen picture and button 2 returns to the
  // set.
  if (showing_) {
    if (button == 0) ShowNextPicture();
    if (button == 2) {
      showing_ = false;
      DrawSet();
    }
    return;
  }
  if (cell && view_.kind == GalleryKind::Pictures) {
    showing_ = true;
    shown_entry_ = element;
    picture_index_ = 0;
    scroll_state_ = 0;
    ShowNextPicture();
  } else if (element == kElementNext) {
    set_ = (set_ + 1) % view_.set_count;
    DrawSet();
  } else if (element == kElementPrev) {
    // Wraps both ways: with 3 sets, PREV from set 0 goes to (0 + 3 - 1) % 3 = 2, and NEXT from set
    // 2 goes to 0.
    set_ = (set_ + view_.set_count - 1) % view_.set_count;
    DrawSet();
  } else if (element == kElementExit) {
    Leave();
  }
}

void GalleryViewer::PressMusicRoom(int element) {
  if (element >= 1 && element <= kGalleryCells) {
    host_.PlayMusic(element);
    current_track_ = element;
    remembered_track_ = element;
  } else if (element == kElementNext) {
    // NEXT resumes the last track chosen by a cell only when nothing is playing; PREV stops the
    // music but keeps that track remembered.
    if (current_track_ == 0 && remembered_track_ != 0) {
      host_.PlayMusic(remembered_track_);
      current_track_ = remembered_track_;
    }
  } else if (element == kElementPrev) {
    host_.PlayMusic(0);
    current_track_ = 0;
  } else if (element == kElementExit) {
    Leave();
  }
}

// Unlike Abandon, Leave also stops the music and tells the host the viewer is gone.
void GalleryViewer::Leave() {
  host_.PlayMusic(0);
  FreeViewPictures();
  open_ = false;
  showing_ = false;
  hovered_ = 0;
  current_track_ = 0;
  host_.ViewerLeft();
}

// The entry's next seen picture from the current index, wrapping around.
void GalleryViewer::ShowNextPicture() {
  const GalleryEntry& entry = view_.sets[static_cast<size_t>(set_)].entries[static_cast<size_t>(shown_entry_)];
  const int count = static_cast<int>(entry.pictures.size());
  const int base = FirstPictureBit() + entry.first_picture;
  for (int tried = 0; tried < count; ++tried) {
    // Starts at picture_index_ and wraps, skipping pictures whose bits are not set. With 3
    // pictures, index 2 and pictures 0 and 2 seen, picture 2 is shown first and picture 0 next. If
    // none are seen, nothing is drawn.
    const int k = (picture_index_ + tried) % count;
    if (!unlocks_.CgSeen.Test(base + k)) continue;
    host_.ShowBackground(entry.pictures[static_cast<size_t>(k)]);
    const Surface& picture = surfaces_.BgSurface;
    // A picture narrower than the screen, or shorter than kTallPicture rows, is copied whole
    // instead of scrolled.
    if (picture.height < kTallPicture || picture.width < kScreenWidth) {
      CopyIntoFrame(picture, surfaces_.ScreenSurface);
      host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
    } else {
      ShowTallPicture();
    }
    // The next call starts after the picture just shown.
    picture_index_ = k + 1;
    return;
  }
}

void GalleryViewer::PresentPictureAt(int offset) {
  const Surface& picture = surfaces_.BgSurface;
  // Copies one screen's worth of rows starting at `offset`.
  CopyRect(picture, Rect{0, offset, kScreenWidth, offset + kScreenHeight}, surfaces_.ScreenSurface, 0, 0);
  host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

// A picture taller than the window: its bottom first, then each press
// scrolls it up to the top or down to the bottom, in turn.
void GalleryViewer::ShowTallPicture() {
  // The scroll states are: 0, not shown yet, which jumps to the bottom; 1, shown at the bottom,
  // which scrolls up; and 2, shown at the top, which scrolls down. `busy_` is held during the
  // scroll so that Press ignores presses made while it runs.
  const int bottom = surfaces_.BgSurface.height - kScreenHeight;
  host_.StartPacer();
  busy_ = true;
  if (scroll_state_ == 0) {
    PresentPictureAt(bottom);
    scroll_state_ = 1;
    busy_ = false;
    return;
  }
  const bool up = scroll_state_ == 1;
  int offset = up ? bottom : 0;
  while (up ? offset > 0 : offset < bottom) {
    // Steps by however many 30 ms periods the host waited, so a slow pass moves more rows; the
    // offset is clamped to stop exactly at 0 or at `bottom`.
    const int rows = kScrollRows * host_.WaitPeriods(kScrollPeriodMs);
    offset = up ? std::max(offset - rows, 0) : std::min(offset + rows, bottom);
    PresentPictureAt(offset);
  }
  scroll_state_ = up ? 2 : 1;
  busy_ = false;
}

// Closes the view without stopping the music or calling the host's ViewerLeft.
void GalleryViewer::Abandon() {
  FreeViewPictures();
  open_ = false;
  showing_ = false;
  hovered_ = 0;
}

// Redraws the current set with the states computed when the view was opened; they are not worked
// out again.
void GalleryViewer::Resume() {
  if (!open_) return;
  host_.PlayMusic(view_.music);
  hovered_ = 0;
  showing_ = false;
  DrawSet();
}

}  // namespace tallow
