// The object layer's sub-commands.
#include "graphics/object_layer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/effect_fields.h"
#include "graphics/frame_effects.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/scene.h"
#include "graphics/surface_copy.h"

namespace tallow {
namespace {

// Strips leading spaces, tabs and commas and trailing spaces, tabs and carriage returns, so ", 3
// \r" becomes "3" and a field can follow its sub-command after a comma.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == ',')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Whether `text` starts with `word` (any letter case); the rest goes to `rest`.
bool Takes(std::string_view text, std::string_view word, std::string_view& rest) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only `text` is lowered, so `word` must be given in lower case; the match is a prefix with no
    // word boundary, so "delete 2" is taken as "del" with rest "ete 2".
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (a != word[i]) return false;
  }
  rest = Trimmed(text.substr(word.size()));
  return true;
}

}  // namespace

// The first sub-command whose word prefixes `text` wins; text matching none of them does nothing.
void ObjectLayer::Command(std::string_view text) {
  std::string_view rest;
  // Splits `rest` only when called, after the matching Takes has filled it, so each branch sees
  // the fields of its own sub-command.
  const auto fields = [&rest] { return SplitEffectFields(rest); };
  if (Takes(text, "load", rest)) return Load(fields());
  if (Takes(text, "del", rest)) {
    // The slot is emptied but the screen is not touched, so an object still drawn stays visible.
    if (ObjectSlot* slot = SlotAt(rest)) *slot = ObjectSlot{};
    return;
  }
  if (Takes(text, "set", rest)) return Set(fields(), false);
  if (Takes(text, "era", rest)) return Erase(fields());
  if (Takes(text, "fix", rest)) return Set(fields(), true);
  // The rest is passed whole as a picture name, not split into fields.
  if (Takes(text, "b_make", rest)) return BufferMake(rest);
  if (Takes(text, "b_set", rest)) return BufferSet(fields());
  if (Takes(text, "b_show", rest)) return BufferShow();
  if (Takes(text, "b_reset", rest)) {
    // Restarts the buffered frame from the current screen, only while buffering.
    if (buffering()) buffer_ = context_.surfaces.ScreenSurface;
    return;
  }
  if (Takes(text, "b_end", rest)) {
    if (!buffering()) return;
    // The finished frame goes into the screen surface only; emptying `buffer_` gives it width 0,
    // which ends buffering().
    CopyIntoFrame(buffer_, context_.surfaces.ScreenSurface);
    buffer_ = Surface{};
  }
}

void ObjectLayer::Clear() {
  for (ObjectSlot& slot : slots_) slot = ObjectSlot{};
  buffer_ = Surface{};
}

// Needs a slot number and a name; a failed load leaves the slot as it was.
void ObjectLayer::Load(std::span<const std::string_view> fields) {
  if (fields.size() < 2) return;
  ObjectSlot* slot = SlotAt(fields[0]);
  const std::string_view name = Trimmed(fields[1]);
  Surface picture;
  if (slot == nullptr || name.empty() || !LoadPicture(context_.archives, name, picture)) return;
  // The upper half is the colour and the lower half the mask: a 64 x 80 picture gives a 64 x 40
  // object, and an odd height's last row is dropped.
  const int half = picture.height / 2;
  *slot = ObjectSlot{};
  slot->used = true;
  SaveSurfaceArea(picture, 0, 0, picture.width, half, slot->colour);
  SaveSurfaceArea(picture, 0, half, picture.width, half, slot->mask);
  slot->saved.Resize(picture.width, half);
}

void ObjectLayer::Set(std::span<const std::string_view> fields, bool fix) {
  if (fields.size() < 3) return;
  ObjectSlot* slot = SlotAt(fields[0]);
  if (slot == nullptr || !slot->used) return;
  slot->x = Value(fields[1]);
  slot->y = Value(fields[2]);
  Surface& screen = context_.surfaces.ScreenSurface;
  // What lies under the object is saved before drawing so that `era` can restore it; a second
  // `set` without `era` saves whatever is on screen then, the first drawing included.
  SaveSurfaceArea(screen, slot->x, slot->y, slot->colour.width, slot->colour.height, slot->saved);
  slot->saved_valid = true;
  DrawMasked(screen, slot->colour, slot->mask, slot->x, slot->y);
  // Fixed objects become part of the scene, under the message window.
  if (fix) DrawMasked(context_.surfaces.SceneSurface, slot->colour, slot->mask, slot->x, slot->y);
  ShowArea(screen, slot->x, slot->y, slot->colour.width, slot->colour.height);
}

void ObjectLayer::Erase(std::span<const std::string_view> fields) {
  if (fields.empty()) return;
  ObjectSlot* slot = SlotAt(fields[0]);
  // saved_valid makes a second `era` do nothing; the area goes back at the position of the last
  // `set`.
  if (slot == nullptr || !slot->saved_valid) return;
  Surface& screen = context_.surfaces.ScreenSurface;
  CopyRect(slot->saved, slot->saved.Bounds(), screen, slot->x, slot->y);
  slot->saved_valid = false;
  ShowArea(screen, slot->x, slot->y, slot->saved.width, slot->saved.height);
}

void ObjectLayer::BufferMake(std::string_view name) {
  Surface& screen = context_.surfaces.ScreenSurface;
  if (!name.empty()) {
    Surface picture;
    if (LoadPicture(context_.archives, name, picture)) CopyIntoFrame(picture, screen);
  }
  // The buffered frame starts as a copy of the screen, after any named picture, and the pacer
  // restarts so the first `b_show` waits a full period.
  buffer_ = screen;
  context_.pacer.Start();
}

void ObjectLayer::BufferSet(std::span<const std::string_view> fields) {
  if (!buffering() || fields.size() < 3) return;
  const ObjectSlot* slot = SlotAt(fields[0]);
  if (slot == nullptr || !slot->used) return;
  // Draws into the buffered frame only; nothing reaches the screen surface or the window until
  // `b_show` or `b_end`.
  DrawMasked(buffer_, slot->colour, slot->mask, Value(fields[1]), Value(fields[2]));
}

// The frame goes to the window and stays for one period, so that a script
// loop of b_reset, b_set and b_show moves its objects at a steady pace.
void ObjectLayer::BufferShow() {
  if (!buffering()) return;
  context_.clock.CopyToWindow(buffer_, buffer_.Bounds(), 0, 0);
  PresentationFlags& flags = context_.flags;
  // The earlier busy value is restored after the wait instead of being cleared.
  const int32_t busy = flags.PresentationBusy;
  flags.PresentationBusy = 1;
  context_.pacer.Wait(kBufferedFramePeriodMs);
  flags.PresentationBusy = busy;
}

ObjectSlot* ObjectLayer::SlotAt(std::string_view field) {
  // Any expression value outside 0..kObjectSlotCount - 1, such as -1 or 32, gives null.
  const int32_t n = Value(field);
  if (n < 0 || n >= kObjectSlotCount) return nullptr;
  return &slots_[n];
}

int32_t ObjectLayer::Value(std::string_view expression) const {
  expression = Trimmed(expression);
  // The script's evaluator is used when the hook is set, a plain number otherwise.
  if (context_.hooks.evaluate) return context_.hooks.evaluate(expression);
  return EffectFieldNumber(expression);
}

void ObjectLayer::ShowArea(const Surface& from, int x, int y, int width, int height) {
  const auto clamp = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
  // The area is clamped to the screen in 64-bit arithmetic so x + width cannot overflow: x = -10,
  // width 50 shows columns 0..40, and x = 780, width 50 shows 780..800.
  const Rect src{clamp(x, kScreenWidth), clamp(y, kScreenHeight), clamp(int64_t{x} + width, kScreenWidth),
                 clamp(int64_t{y} + height, kScreenHeight)};
  if (src.Empty()) return;
  context_.clock.CopyToWindow(from, src, src.left, src.top);
}

}  // namespace tallow
