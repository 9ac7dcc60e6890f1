// `bg_anim`: loading or generating the frames, stepping them from the frame
// loop, the one-shot ">" play, and the end that keeps the frame on screen.
#include "graphics/frame_background.h"

#include <algorithm>
#include <vector>

#include "graphics/effect_fields.h"
#include "graphics/frame_effects.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "graphics/surface_copy.h"
#include "resources/name_case.h"

namespace tallow {
namespace {

// A ">" sequence shows each frame for its period times this.
constexpr int kOnceUnitMs = 30;

// Sequence fields are told apart from names by their first character only, "#" or ">".
bool IsSequenceField(std::string_view field) { return !field.empty() && (field[0] == '#' || field[0] == '>'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

void FrameBackground::Command(std::string_view argument) {
  // The whole argument is trimmed first, and each field again where it is read, because
  // SplitEffectFields keeps blanks.
  const std::vector<std::string_view> fields = SplitEffectFields(Trimmed(argument));
  if (fields.empty()) return;
  const std::string_view first = Trimmed(fields[0]);
  // END and RELEASE are matched on the first field in any case, and any further fields are
  // ignored.
  if (NamesEqualIgnoreCase(first, "END")) return End();
  if (NamesEqualIgnoreCase(first, "RELEASE")) return Release();
  const bool generated = NamesEqualIgnoreCase(first, "OFS");
  // Frames kept from a running background carry the message window; they
  // take their own pixels back before they are saved again.
  RestoreCleanAreas();
  // Both readers return the index of the sequence field, or the field count when there is none. A
  // result of 0 means no frame was made, and nothing further happens.
  const int used = generated ? GenerateFrames(fields) : LoadPictures(fields);
  if (used <= 0) return;
  const std::string_view sequence = used < static_cast<int>(fields.size()) ? Trimmed(fields[used]) : "";
  frames_.generated = generated;
  Begin(frames_.count, sequence, !generated);
  // A ">" sequence plays straight through and then frees the frames, so nothing is left for the
  // frame loop.
  if (!sequence.empty() && sequence[0] == '>') PlayOnce();
}

// "period,name,name,...": returns the index of the field after the names
// (the sequence field, when there is one).
int FrameBackground::LoadPictures(std::span<const std::string_view> fields) {
  SurfaceSet& surfaces = context_.surfaces;
  // A missing, unreadable or non-positive period becomes 1, so "0" and "x" both give 1.
  frames_.period = std::max(1, EffectFieldNumber(fields[0], 1));
  size_t i = 1;
  int count = 0;
  Surface picture;
  for (; i < fields.size() && count < kMaxEffectFrames; ++i) {
    const std::string_view name = Trimmed(fields[i]);
    if (name.empty() || IsSequenceField(name)) break;
    EffectFrameSlot& slot = frames_.slots[count++];
    const std::string upper = UpperCaseName(name);
    // A slot still holding the same picture is reused without reading it again. FreeFrames clears
    // names, so this reuse only happens while the frames have not been freed.
    if (slot.name == upper && slot.frame.width != 0) continue;
    // A failed load keeps whatever picture the slot already had.
    if (LoadPicture(context_.archives, name, picture)) {
      CopyIntoFrame(picture, slot.frame);
      slot.name = upper;
    } else if (slot.frame.width == 0) {
      // A slot that never held a picture shows the scene rather than black.
      CopyIntoFrame(surfaces.SceneSurface, slot.frame);
    }
  }
  while (i < fields.size() && !IsSequenceField(Trimmed(fields[i]))) ++i;
  // With no name read, frames_ is left untouched.
  if (count == 0) return 0;
  frames_.count = count;
  return static_cast<int>(i);
}

// "OFS,w,[seq],x,y,[seq],x,y,...": each frame is the scene moved by (x, y).
int FrameBackground::GenerateFrames(std::span<const std::string_view> fields) {
  if (fields.size() < 2) return 0;
  const int weight = EffectFieldNumber(Trimmed(fields[1]));
  const SurfaceSet& surfaces = context_.surfaces;
  int count = 0;
  size_t i = 2;
  // Fields come in threes starting at index 2: a placeholder that is checked only for being the
  // sequence field, then x and y. "OFS,128,,4,0,,-4,0,#0101" makes frames at (4, 0) and (-4, 0)
  // and stops at index 8, the "#" field.
  for (; i < fields.size() && count < kMaxEffectFrames; i += 3) {
    if (IsSequenceField(Trimmed(fields[i]))) break;
    // A triple missing its y ends the list without making a frame.
    if (i + 2 >= fields.size()) break;
    const int x = EffectFieldNumber(Trimmed(fields[i + 1]));
    const int y = EffectFieldNumber(Trimmed(fields[i + 2]));
    EffectFrameSlot& slot = frames_.slots[count++];
    MakeShiftedFrame(surfaces.SceneSurface, surfaces.ScreenSurface, x, y, weight, slot.frame);
    slot.name.clear();
  }
  while (i < fields.size() && !IsSequenceField(Trimmed(fields[i]))) ++i;
  if (count == 0) return 0;
  frames_.count = count;
  // Generated frames move on every pass. Their weight was read from field 1 and is 0 when
  // unreadable, which means no crossfade with the screen.
  frames_.period = 1;
  return static_cast<int>(i);
}

void FrameBackground::Begin(int count, std::string_view sequence_field, bool letters) {
  // A sequence names only frames that exist; without one (or with none
  // left) the frames play in order.
  std::array<uint8_t, kMaxFrameSequence> parsed{};
  // substr(1) drops the "#" or ">" itself.
  const int parsed_length =
      sequence_field.empty() ? 0 : ParseFrameSequence(sequence_field.substr(1), letters, parsed);
  frames_.sequence_length = 0;
  for (int k = 0; k < parsed_length; ++k) {
    // Indexes past the frames made are dropped, so with 3 frames "#0151" keeps 0, 1, 1.
    if (parsed[k] < count) frames_.sequence[frames_.sequence_length++] = parsed[k];
  }
  if (frames_.sequence_length == 0) {
    for (int k = 0; k < count; ++k) frames_.sequence[k] = static_cast<uint8_t>(k);
    frames_.sequence_length = count;
  }
  frames_.count = count;
  frames_.position = 0;
  // sequence_length is at least 1 here whenever count is positive, so sequence[0] names a real
  // frame.
  frames_.shown = frames_.sequence[0];
  const Rect area = WindowArea();
  for (int k = 0; k < count; ++k) {
    EffectFrameSlot& slot = frames_.slots[k];
    // Each frame's pixels under the message window are saved before ComposeScreen draws the window
    // into the frames; End, Step and RestoreCleanAreas paste them back.
    SaveSurfaceArea(slot.frame, area.left, area.top, area.Width(), area.Height(), slot.clean_area);
    slot.window_area.Resize(area.Width(), area.Height());
  }
  // The message window and its text go over every frame.
  context_.scene.ComposeScreen();
  if (context_.hooks.lock_menus) context_.hooks.lock_menus(true);
  ShowFrame(frames_.shown);
}

void FrameBackground::PlayOnce() {
  PresentationFlags& flags = context_.flags;
  flags.PresentationBusy = 1;
  flags.EffectRunning = true;
  flags.EffectAbort = 0;
  context_.pacer.Start();
  const int period_ms = frames_.period * kOnceUnitMs;
  // k advances by whatever the pacer's Wait returns rather than by one. Any nonzero EffectAbort
  // ends the play early.
  for (int k = 0; k < frames_.sequence_length && flags.EffectAbort == 0;) {
    frames_.position = k;
    frames_.shown = frames_.sequence[k];
    ShowFrame(frames_.shown);
    k += context_.pacer.Wait(period_ms);
  }
  flags.PresentationBusy = 0;
  flags.EffectRunning = false;
  // Release frees the frames, shows the composed screen and unlocks the menus that Begin locked.
  Release();
}

void FrameBackground::Step(uint32_t pass, int32_t game_mode) {
  if (!frames_.Active() || frames_.sequence_length <= 0) return;
  // With period 3, only passes 0, 3, 6 and so on move the sequence; a period below 1 counts as 1.
  if (pass % static_cast<uint32_t>(std::max(1, frames_.period)) != 0) return;
  // The position moves before drawing, so the first step after Begin shows sequence entry 1, or
  // entry 0 again when the sequence has one entry.
  frames_.position = (frames_.position + 1) % frames_.sequence_length;
  frames_.shown = frames_.sequence[frames_.position];
  if (game_mode == 0) {
    ShowFrame(frames_.shown);
    return;
  }
  // In other modes the position has still advanced, so the sequence keeps time while nothing is
  // drawn.
  if (game_mode != 1) return;
  // The window is hidden: the frame as it is without the message window,
  // leaving `ScreenSurface` (the story's screen) as it is.
  const EffectFrameSlot& slot = frames_.slots[frames_.shown];
  // Working on the scratch_ copy leaves slot.frame, with the message window in it, unchanged for
  // mode 0.
  scratch_ = slot.frame;
  const Rect area = WindowArea();
  CopyRect(slot.clean_area, slot.clean_area.Bounds(), scratch_, area.left, area.top);
  context_.clock.CopyToWindow(scratch_, scratch_.Bounds(), 0, 0);
}

void FrameBackground::End() {
  SurfaceSet& surfaces = context_.surfaces;
  Scene& scene = context_.scene;
  if (frames_.Active()) {
    // Generated frames are shifted copies of the scene, so ending rebuilds the scene from its
    // background picture instead of keeping a frame.
    if (frames_.generated) {
      scene.LoadBackground(scene.BackgroundName, surfaces.BgSurface);
      scene.ComposeScene();
      scene.ApplySceneFilter();
    } else {
      // The frame on screen stays, without the message window drawn into it.
      EffectFrameSlot& slot = frames_.slots[frames_.shown];
      const Rect area = WindowArea();
      CopyRect(slot.clean_area, slot.clean_area.Bounds(), slot.frame, area.left, area.top);
      CopyIntoFrame(slot.frame, surfaces.BgSurface);
      CopyIntoFrame(slot.frame, surfaces.SceneSurface);
    }
  }
  // The frames are freed after either branch, and the screen is composed from the scene and shown
  // again.
  FreeFrames();
  ComposeAndShowScreen();
  if (context_.hooks.lock_menus) context_.hooks.lock_menus(false);
}

void FrameBackground::Release() {
  FreeFrames();
  ComposeAndShowScreen();
  if (context_.hooks.lock_menus) context_.hooks.lock_menus(false);
}

// Unlike Release, this neither redraws the window nor changes the menu lock.
void FrameBackground::Drop() { FreeFrames(); }

void FrameBackground::FreeFrames() {
  // Clearing names too means a later load reads every picture afresh. period is not reset here;
  // the next command sets it.
  for (EffectFrameSlot& slot : frames_.slots) slot = EffectFrameSlot{};
  frames_.count = 0;
  frames_.sequence_length = 0;
  frames_.position = 0;
  frames_.shown = 0;
  frames_.generated = false;
  scratch_ = Surface{};
}

void FrameBackground::RestoreCleanAreas() {
  const Rect area = WindowArea();
  // Walks all slots, not just the first count, and skips any slot that never saved a clean area.
  for (EffectFrameSlot& slot : frames_.slots) {
    if (slot.clean_area.width == 0 || slot.frame.width == 0) continue;
    CopyRect(slot.clean_area, slot.clean_area.Bounds(), slot.frame, area.left, area.top);
  }
}

void FrameBackground::PasteWindowAreas() {
  const Rect area = WindowArea();
  // Only the frames in use get their backdrop.
  for (int k = 0; k < frames_.count; ++k) {
    EffectFrameSlot& slot = frames_.slots[k];
    CopyRect(slot.window_area, slot.window_area.Bounds(), slot.frame, area.left, area.top);
  }
}

void FrameBackground::ComposeAndShowScreen() {
  context_.scene.ComposeScreen();
  const Surface& screen = context_.surfaces.ScreenSurface;
  context_.clock.CopyToWindow(screen, screen.Bounds(), 0, 0);
}

void FrameBackground::ShowFrame(int index) {
  const Surface& frame = frames_.slots[index].frame;
  context_.clock.CopyToWindow(frame, frame.Bounds(), 0, 0);
}

Rect FrameBackground::WindowArea() const {
  // An empty rectangle, returned when there is no hook or the window has no area, is passed to the
  // saves and copies as it is.
  if (!context_.hooks.message_window_area) return Rect{};
  const Rect area = context_.hooks.message_window_area();
  return area.Empty() ? Rect{} : area;
}

}  // namespace tallow
