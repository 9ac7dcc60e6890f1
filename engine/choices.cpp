/*
 * Runs the script's choice constructs on the engine form: a choice list in a window band layout or
 * a full-screen layout, a click map whose spots come from the definition script "map", and a
 * switch that jumps without showing anything. Opening a list reads its options into table, keeps
 * the uncovered screen in PrevSurface, and draws two versions: plain on ScreenSurface and
 * highlighted on ChoiceSurface. Hover then copies each option's area from one or the other to the
 * window. Taking an option plays a sound, may record or replay it through S161..S163, and
 * JumpToChoice moves ReadPos to the option's case. InteractionMode in the interpreter state tells
 * which construct is open and is cleared when it closes.
 */
#include "engine/choices.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/tform1.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

// System variables of choices.
constexpr int kBacktoVar = 10;       // S010: where a save made at an open choice resumes
constexpr int kPressedPartsVar = 15;  // S015: a pressed picture was loaded as the second parts picture
constexpr int kRecordModeVar = 161;   // S161: 1 recording, 2 replaying
constexpr int kRecordCountVar = 162;  // S162: choices recorded
constexpr int kReplayNextVar = 163;   // S163: next to replay

// A colour-key spot sets cursor kFirstSpotCursor plus the spot's own cursor number; cursor 0 is
// the default.
constexpr int kFirstSpotCursor = 29;
// Blink waits 100 ms after each pass, so a normal take blinks for about 400 ms and a replayed one
// for about 1400 ms.
constexpr int kBlinkPeriodMs = 100;
constexpr int kBlinks = 4;
constexpr int kReplayBlinks = 14;

// The hover sound plays while string variable 6 is set; string variable 7
// names it, and also turns the taking sound into string variable 8.
constexpr int kHoverSoundSwitch = 6;
constexpr int kCustomSoundName = 7;
constexpr int kTakeSoundName = 8;

// A missing picture becomes an empty surface, and its width 0 makes DrawOptionPicture skip it;
// only a required one is reported.
void LoadOptionPicture(const ArchiveSet& archives, const char* name, Surface& into, bool required = true) {
  if (LoadPicture(archives, name, into)) return;
  into = Surface{};
  if (!required) return;
  std::fprintf(stderr, "tallow: choices: picture \"%s\" is missing; options are drawn as text alone\n", name);
}

Rect SpotRect(const ClickSpot& s) { return Rect{s.x1, s.y1, s.x2, s.y2}; }

// A click-map option whose text starts with "*" lights its rectangle from the parts picture; "#"
// also copies a second rectangle, as DrawSpotHighlight does.
bool HasHighlight(const ChoiceOption& option) {
  const std::string_view text = option.Text();
  return !text.empty() && (text[0] == '*' || text[0] == '#');
}

}  // namespace

// The pictures load on the first call and are cached in the mutable pictures_, so a const method
// can trigger the read; ForgetPictures clears the cache.
const Choices::OptionPictures& Choices::Pictures() const {
  if (pictures_) return *pictures_;
  OptionPictures& p = pictures_.emplace();
  const ArchiveSet& archives = form_.archives;
  LoadOptionPicture(archives, "sys_sw", p.sw);
  LoadOptionPicture(archives, "sys_sw2", p.sw2);
  // The wide pictures also size the full-screen list, whatever SELECT_EXPAND
  // says: without them its options would have no width and could never be
  // taken. Only a game that asks for wide options must have them.
  const bool wide_required = form_.layout[SELECT_EXPAND] != 0;
  LoadOptionPicture(archives, "sys_sww", p.sww, wide_required);
  LoadOptionPicture(archives, "sys_sww2", p.sww2, wide_required);
  return p;
}

// Any non-zero SkipState counts; the option sounds below are passed this flag or held back by it.
bool Choices::Skipping() const { return form_.interpreter.state.SkipState != 0; }

void Choices::Show(const Surface& surface) { form_.platform.CopyToWindow(surface, surface.Bounds(), 0, 0); }

// The last cursor set is remembered, so the platform is called only when the cursor changes.
void Choices::SetCursor(int cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  form_.platform.SetMouseCursor(cursor);
}

// --- select ------------------------------------------------------------------

void Choices::SelectChoice(int32_t n) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  auto& S = f.vars.S;
  f.sound.PlayInterfaceSound(InterfaceSound::ChoicesShown, Skipping());
  // PresentationBusy stays raised while the list is read and drawn, and is lowered on both exits
  // below.
  ++f.gates.PresentationBusy;
  const bool full_screen = S[kFullScreenLayoutVar] != 0;
  st.InteractionMode = full_screen ? kFullScreenChoiceList : kWindowChoiceList;

  FullScreenChoiceLayout rows;
  // Rows of the full-screen layout start at the message window's current text row, spaced by
  // TX2_PITCH_Y and offset by TX2_OFS_Y.
  rows.start_row = f.message_window.state.TextRow;
  rows.pitch_y = f.layout[TX2_PITCH_Y];
  rows.ofs_y = f.layout[TX2_OFS_Y];
  // A game without the wide pictures gets its full-screen options sized by
  // the normal ones rather than options nobody can point at.
  const OptionPictures& pictures = Pictures();
  const Surface& row_picture = pictures.sww.width > 0 ? pictures.sww : pictures.sw;
  rows.picture_width = row_picture.width;
  rows.picture_height = row_picture.height;
  // The options are read from ReadPos in the story; rows is passed only for the full-screen layout
  // and is null otherwise.
  ReadChoiceOptions(f.scripts.story(), f.scripts.ReadPos, f.expressions, full_screen ? &rows : nullptr, table);
  ChoiceCount = table.count;
  ChoiceEnd = table.ChoiceEnd();
  // The wide pictures are weighed only for the window layout; the full-screen list takes sww
  // whenever it exists.
  wide_ = !full_screen && UseWideChoices(table, f.layout[SELECT_EXPAND]);

  if (n != 0 || ChoiceCount == 0) {
    // An empty list could never be closed: it goes on after the construct.
    if (n == 0) f.ReportScriptError("a choice without options; the script goes on after \"}\"");
    --f.gates.PresentationBusy;
    // HoverIndex = n stands in for a click, so JumpToChoice picks that case with nothing drawn.
    HoverIndex = n;
    st.InteractionMode = 0;
    JumpToChoice();
    return;
  }

  // PrevSurface keeps the screen without the list; TakeChoice and CloseList copy it back for the
  // window layout.
  CopySurface(f.surfaces.ScreenSurface, f.surfaces.PrevSurface);
  if (full_screen) {
    DrawFullScreenList();
  } else {
    DrawWindowList();
  }
  // HoverIndex -1 differs from the result 0 for no option, so the HoverChoice call that follows
  // draws the options even when the mouse is over none.
  HoverIndex = -1;
  HoverChoice(f.input.mouse_x, f.input.mouse_y);
  --f.gates.PresentationBusy;
  // Replay applies only to the window layout; the recorded option is taken at once, before the
  // player can click.
  if (!full_screen && S[kRecordModeVar] == 2) ReplayRecordedChoice();
}

// When DrawMaskedStacked refuses the position, the warning is printed only once for this Choices
// object.
void Choices::DrawOptionPicture(Surface& into, int x, int y, const Surface& picture) {
  if (picture.width == 0) return;
  if (DrawMaskedStacked(into, x, y, picture)) return;
  if (picture_warning_given_) return;
  picture_warning_given_ = true;
  std::fprintf(stderr, "tallow: choices: %s: an option picture does not fit the screen at (%d, %d)\n",
               std::string(kIllegalBmpText).c_str(), x, y);
}

void Choices::DrawWindowList() {
  TForm1& f = form_;
  Surface& screen = f.surfaces.ScreenSurface;
  Surface& chosen = f.surfaces.ChoiceSurface;
  CopySurface(screen, chosen);
  const ChoiceListGeometry g = Geometry();
  const OptionPictures& pictures = Pictures();
  const Surface& normal = wide_ ? pictures.sww : pictures.sw;
  const Surface& lit = wide_ ? pictures.sww2 : pictures.sw2;
  for (int k = 1; k <= ChoiceCount; ++k) {
    const int y = g.BandY(k);
    DrawOptionPicture(screen, g.Left(), y, normal);
    DrawOptionPicture(chosen, g.Left(), y, lit);
    // The text sits a quarter of the normal picture's height down, less half a font height and 3
    // pixels: height 64 and font 24 give y + 16 - 12 - 3 = y + 1. It is centred at x = 400.
    const int text_y = y + pictures.sw.height / 4 - f.layout[FONT_SIZE] / 2 - 3;
    const std::string_view text = table.options[static_cast<size_t>(k)].Text();
    f.glyphs.DrawTextCentred(text, 400, text_y, 0, screen);
    f.glyphs.DrawTextCentred(text, 400, text_y, 2, chosen);
  }
  // Both copies are drawn with their own colours (0 plain, 2 highlighted), and the colour is left
  // at 0 afterwards.
  f.glyphs.SetTextColour(0);
  Show(screen);
}

void Choices::DrawFullScreenList() {
  TForm1& f = form_;
  Surface& screen = f.surfaces.ScreenSurface;
  Surface& chosen = f.surfaces.ChoiceSurface;
  CopySurface(screen, chosen);
  const OptionPictures& pictures = Pictures();
  for (int k = 1; k <= ChoiceCount; ++k) {
    const ChoiceOption& option = table.options[static_cast<size_t>(k)];
    const ChoiceRect& r = option.rect;
    if (!r.present) continue;  // a "$" option has no place in this layout
    DrawOptionPicture(screen, r.x0, r.y0, pictures.sww);
    DrawOptionPicture(chosen, r.x0, r.y0, pictures.sww2);
    // 5 pixels down suits a picture about a text row high; a taller one gets
    // its text in the middle, as the window layout's bands do.
    const int text_y = r.y0 + std::max(5, (r.y1 - r.y0) / 2 - f.layout[FONT_SIZE] / 2 - 3);
    f.glyphs.DrawTextCentred(option.Text(), (r.x0 + r.x1) / 2, text_y, 7, screen);
    f.glyphs.DrawTextCentred(option.Text(), (r.x0 + r.x1) / 2, text_y, 4, chosen);
  }
  f.glyphs.SetTextColour(0);
}

ChoiceListGeometry Choices::Geometry() const {
  // The width of the pictures DrawWindowList used, so hit testing and redraws match the drawn
  // bands.
  const int width = wide_ ? Pictures().sww.width : Pictures().sw.width;
  return WindowListGeometry(form_.layout[SELECT_Y_POS], form_.layout[SELECT_Y_PITCH], ChoiceCount, width);
}

// The area copied on hover and blink: a full-screen option's own rectangle (empty when it has
// none), else band k of the window geometry, one pitch high.
Rect Choices::OptionArea(int k) const {
  if (form_.interpreter.state.InteractionMode == kFullScreenChoiceList) {
    const ChoiceRect& r = table.options[static_cast<size_t>(k)].rect;
    return r.present ? Rect{r.x0, r.y0, r.x1, r.y1} : Rect{};
  }
  const ChoiceListGeometry g = Geometry();
  return Rect{g.BandLeft(), g.BandY(k), g.BandLeft() + g.BandWidth(), g.BandY(k) + g.pitch};
}

void Choices::HoverChoice(int x, int y) {
  const bool full_screen = form_.interpreter.state.InteractionMode == kFullScreenChoiceList;
  const int index = full_screen ? FullScreenChoiceAt(table, x, y) : WindowChoiceAt(Geometry(), x, y);
  // Nothing is copied while the hovered option stays the same.
  if (index == HoverIndex) return;
  const Surface& screen = form_.surfaces.ScreenSurface;
  const Surface& chosen = form_.surfaces.ChoiceSurface;
  // Every option area is refreshed, the hovered one from ChoiceSurface and the rest from
  // ScreenSurface, which also wipes the previous highlight.
  for (int k = 1; k <= ChoiceCount; ++k) {
    const Rect area = OptionArea(k);
    if (area.Empty()) continue;
    form_.platform.CopyToWindow(k == index ? chosen : screen, area, area.left, area.top);
  }
  HoverIndex = index;
}

// While a recollection replays its choices the recorded option is taken as
// if clicked; at the end of the record, recording goes on from here.
void Choices::ReplayRecordedChoice() {
  auto& S = form_.vars.S;
  const int32_t next = S[kReplayNextVar];
  // A replay index counts only within both the recorded count S162 and the record kept in memory.
  const bool recorded = next >= 0 && next < S[kRecordCountVar] && static_cast<size_t>(next) < ChoiceRecord.size();
  const int option = recorded ? ChoiceRecord[static_cast<size_t>(next)] : 0;
  if (option < 1 || option > ChoiceCount) {
    // Nothing that fits is left to replay: the player chooses, and that is recorded.
    std::fprintf(stderr, "tallow: choices: no recorded choice %d fits this list; recording resumes\n", next + 1);
    S[kRecordModeVar] = 1;
    // Recording resumes with the count cut to the choices replayed so far, so the next
    // RecordChoice overwrites from there.
    S[kRecordCountVar] = std::max(next, 0);
    return;
  }
  // HoverIndex stands in for the mouse, and replaying_take_ makes TakeChoice skip recording the
  // option and blink 14 times.
  HoverIndex = option;
  replaying_take_ = true;
  S[kReplayNextVar] = next + 1;
  // After the last recorded choice, S161 switches to recording and S162 becomes the number
  // replayed, so the next new choice is appended.
  if (S[kReplayNextVar] >= S[kRecordCountVar]) {
    S[kRecordModeVar] = 1;
    S[kRecordCountVar] = S[kReplayNextVar];
  }
  TakeChoice(MouseButton::Left);
}

void Choices::RecordChoice() {
  auto& S = form_.vars.S;
  const int32_t count = S[kRecordCountVar];
  // A negative count records nothing, and recording stops once kMaxRecordedChoices entries are
  // reached.
  if (count < 0 || static_cast<size_t>(count) >= kMaxRecordedChoices) return;
  // The record is cut to S162 entries before the append, so a count lowered by a replay drops the
  // later entries.
  ChoiceRecord.resize(static_cast<size_t>(count));
  ChoiceRecord.push_back(static_cast<uint8_t>(HoverIndex));
  S[kRecordCountVar] = count + 1;
}

// --- taking an option ------------------------------------------------------------

void Choices::TakeChoice(MouseButton) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  auto& S = f.vars.S;
  const int32_t mode = st.InteractionMode;
  // The exchange clears the replay flag on every call, even when the take ends early below.
  const bool replayed = std::exchange(replaying_take_, false);
  if (mode == 0 || mode == kSelectionTreeMode) return;  // the tree takes its own clicks
  // A click with no option hovered (0 or -1) does nothing.
  if (HoverIndex <= 0) return;
  f.reading.SpeakNow(SjisToUtf8(table.options[static_cast<size_t>(HoverIndex)].Text()));

  if (!f.vars.String(kCustomSoundName).empty()) {
    if (!Skipping()) f.sound.PlaySoundByName(f.vars.String(kTakeSoundName));
  } else {
    f.sound.PlayInterfaceSound(InterfaceSound::ChoiceTaken, Skipping());
  }
  // A replayed choice is in the record already, also the last one, after
  // which recording resumes.
  if (S[kRecordModeVar] == 1 && !replayed) RecordChoice();
  // A pending click-map timeout is cancelled, so ClickMapTick cannot take a second option.
  ClickMapTimeout = {};

  switch (mode) {
    case kWindowChoiceList:
      // The band blinks first; PrevSurface then restores the screen the list covered, before the
      // jump.
      Blink(replayed ? kReplayBlinks : kBlinks);
      S[kPressedPartsVar] = 0;
      st.InteractionMode = 0;
      CopySurface(f.surfaces.PrevSurface, f.surfaces.ScreenSurface);
      Show(f.surfaces.ScreenSurface);
      if (f.message_window.state.MessageWindowShown) f.message_window.StartNewPage();
      JumpToChoice();
      break;
    case kFullScreenChoiceList:
      S[kPressedPartsVar] = 0;
      // The full-screen list is cleared by starting a new message page, not by restoring
      // PrevSurface.
      f.message_window.StartNewPage();
      JumpToChoice();
      st.InteractionMode = 0;
      break;
    case kClickMapMode: {
      const Rect area = SpotArea(HoverIndex);
      // With a pressed picture loaded (S015 = 1), the clicked spot is copied from BlendSurface
      // onto the screen and the window; otherwise the plain screen is shown again.
      if (S[kPressedPartsVar] == 1) {
        CopyRect(f.surfaces.BlendSurface, area, f.surfaces.ScreenSurface, area.left, area.top);
        if (!area.Empty()) f.platform.CopyToWindow(f.surfaces.BlendSurface, area, area.left, area.top);
      } else {
        Show(f.surfaces.ScreenSurface);
      }
      S[kPressedPartsVar] = 0;
      JumpToChoice();
      CloseClickMap();
      break;
    }
    default:
      break;
  }
}

// The chosen band alternates between its plain and its highlighted look.
void Choices::Blink(int times) {
  TForm1& f = form_;
  const Rect band = OptionArea(HoverIndex);
  ++f.gates.PresentationBusy;
  FramePacer pacer(f.platform);
  pacer.Start();
  for (int i = 0; i < times; ++i) {
    // Even passes show the plain band and odd ones the highlighted band, so both 4 and 14 blinks
    // end on the highlighted look.
    const Surface& from = i % 2 == 0 ? f.surfaces.ScreenSurface : f.surfaces.ChoiceSurface;
    if (!band.Empty()) f.platform.CopyToWindow(from, band, band.left, band.top);
    pacer.Wait(kBlinkPeriodMs);
  }
  --f.gates.PresentationBusy;
  last_blinks = times;
}

void Choices::JumpToChoice() {
  form_.scripts.ReadPos = table.Target(HoverIndex);
  form_.scripts.NeedLine = true;
  // The choice is answered, so the resume point for a save made at an open choice is cleared.
  form_.vars.S[kBacktoVar] = 0;
}

void Choices::CursorKey(bool up) {
  // Nothing hovered (0 or -1) is passed as 0; a target of 0 leaves the pointer where it is.
  const int target = CursorKeyTarget(std::max(HoverIndex, 0), ChoiceCount, up);
  if (target == 0) return;
  const ChoiceListGeometry g = Geometry();
  // The pointer goes 57 pixels in from Left() plus width and 31 pixels into the target band: top
  // 100, pitch 50 and option 3 give y = 100 + 31 + 100 = 231.
  form_.platform.WarpMouse(g.Left() + g.width - 57, g.top + 31 + (target - 1) * g.pitch);
}

void Choices::CloseList() {
  TForm1& f = form_;
  const int32_t mode = f.interpreter.state.InteractionMode;
  // Only the window layout restores PrevSurface; a full-screen list stays drawn, and a click map
  // shows the plain screen and resets the cursor.
  if (mode == kWindowChoiceList) {
    CopySurface(f.surfaces.PrevSurface, f.surfaces.ScreenSurface);
    Show(f.surfaces.ScreenSurface);
  }
  if (mode == kClickMapMode) {
    Show(f.surfaces.ScreenSurface);
    CloseClickMap();
  }
  ClickMapTimeout = {};
  HoverIndex = 0;
}

// --- click maps --------------------------------------------------------------------

void Choices::ClickMap(std::string_view name) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  // The spots are read only when the definition script "map" loads and holds the label name.
  const bool found = f.LoadScript("map", kDefinitionScript) &&
                     ReadClickMapDefinition(f.scripts.definition(), name, table);
  // A map with nothing to click could never be answered: it is passed over
  // as a choice list without options is.
  if (!found || table.count == 0) {
    f.ReportScriptError("the click map \"" + SjisToUtf8(name) +
                        (found ? "\" has no spots" : "\" is not in the script \"map\"") +
                        "; the script goes on after \"}\"");
    // The cases are still read, into a fresh table with the timeout discarded, only to find the
    // construct's end and the jump target for HoverIndex 0.
    table = ChoiceTable{};
    ClickMapTimeoutState ignored;
    ReadClickMapCases(f.scripts.story(), f.scripts.ReadPos, f.expressions, table, ignored);
    ChoiceCount = 0;
    HoverIndex = 0;
    ChoiceEnd = table.ChoiceEnd();
    JumpToChoice();
    return;
  }
  ChoiceCount = table.count;
  HoverIndex = 0;
  st.InteractionMode = kClickMapMode;
  // The cursor starts as the default; HoverClickMap then sets the one under the mouse.
  SetCursor(0);
  ClickMapTimeout = {};
  ReadClickMapCases(f.scripts.story(), f.scripts.ReadPos, f.expressions, table, ClickMapTimeout);
  ChoiceEnd = table.ChoiceEnd();
  HoverClickMap(f.input.mouse_x, f.input.mouse_y);
}

Rect Choices::SpotArea(int k) const {
  // An out-of-range k or a spot that is not a rectangle gives an empty rect, which callers skip.
  if (k < 1 || k > kMaxChoices) return Rect{};
  const ClickSpot& spot = table.options[static_cast<size_t>(k)].spot;
  return spot.kind == SpotKind::Rectangle ? SpotRect(spot) : Rect{};
}

void Choices::DrawSpotHighlight(int k, Surface& into) {
  const ChoiceOption& option = table.options[static_cast<size_t>(k)];
  if (!HasHighlight(option)) return;
  const Surface& parts = form_.surfaces.PartsSurface;
  const Rect area = SpotArea(k);
  CopyRect(parts, area, into, area.left, area.top);
  if (option.Text()[0] != '#') return;
  const ClickSpot& s = option.spot;
  // A "#" option also copies a second rectangle of the parts picture, given by the spot's own
  // fields, to another place.
  CopyRect(parts, Rect{s.k, s.l, s.m, s.n}, into, s.p, s.q);
}

void Choices::HoverClickMap(int x, int y) {
  TForm1& f = form_;
  const Surface& parts = f.surfaces.PartsSurface;
  std::optional<std::array<uint8_t, 3>> rgb;
  // The colour under the mouse is passed only inside a usable parts picture, with the three pixel
  // bytes reversed; elsewhere ClickSpotAt gets no colour.
  if (SurfaceUsable(parts) && x >= 0 && y >= 0 && x < parts.width && y < parts.height) {
    const uint8_t* p = parts.Row(y) + static_cast<size_t>(x) * 3;
    rgb = std::array<uint8_t, 3>{p[2], p[1], p[0]};
  }
  const int index = ClickSpotAt(table, x, y, rgb);
  // The cursor is set before the unchanged-spot check: the default over no spot, a spot cursor
  // over a colour-key spot, and otherwise it stays as it is.
  if (index == 0) {
    SetCursor(0);
  } else if (table.options[static_cast<size_t>(index)].spot.kind == SpotKind::ColourKey) {
    SetCursor(kFirstSpotCursor + table.options[static_cast<size_t>(index)].spot.cursor);
  }
  if (index == HoverIndex) return;

  Surface& screen = f.surfaces.ScreenSurface;
  // The old highlight is wiped by copying its spot from the plain screen, and only when that
  // option had a highlight.
  if (HoverIndex > 0 && HasHighlight(table.options[static_cast<size_t>(HoverIndex)])) {
    const Rect old = SpotArea(HoverIndex);
    if (!old.Empty()) f.platform.CopyToWindow(screen, old, old.left, old.top);
  }
  HoverIndex = index;
  if (index == 0) {
    Show(screen);
    return;
  }
  Surface& chosen = f.surfaces.ChoiceSurface;
  // ChoiceSurface is rebuilt from the screen on each change, so only the new spot is lit.
  CopySurface(screen, chosen);
  if (!f.vars.String(kHoverSoundSwitch).empty() && !Skipping()) f.sound.PlaySoundByName(f.vars.String(kCustomSoundName));
  DrawSpotHighlight(index, chosen);
  Show(chosen);
}

void Choices::ClickMapTick() {
  // An idle timeout has no option or no ticks. Each call counts down once, and the option is taken
  // on the call that finds 1: ticks 3 fire on the third call.
  if (ClickMapTimeout.option == 0 || ClickMapTimeout.ticks == 0) return;
  if (ClickMapTimeout.ticks-- != 1) return;
  HoverIndex = ClickMapTimeout.option;
  ClickMapTimeout = {};
  form_.vars.S[kPressedPartsVar] = 0;
  JumpToChoice();
  CloseClickMap();
}

// The map is over: no interaction, and the pointer is the default one again.
void Choices::CloseClickMap() {
  form_.interpreter.state.InteractionMode = 0;
  SetCursor(0);
}

// --- switch ---------------------------------------------------------------------------

void Choices::RunSwitch(std::string_view name) {
  TForm1& f = form_;
  // FindSwitchCase picks the case line from ReadPos; NeedLine makes the next step fetch from
  // there.
  f.scripts.ReadPos = FindSwitchCase(f.scripts.story(), f.scripts.ReadPos, name, f.expressions);
  f.scripts.NeedLine = true;
}

}  // namespace tallow
