// `obj_`: the small script-driven object layer. 32 slots of pictures with
// their mask below the colour, drawn over the screen and erased again, and
// a buffered frame for drawing several objects at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

inline constexpr int kObjectSlotCount = 32;
/// `b_show` holds each buffered frame on screen for this long.
inline constexpr int kBufferedFramePeriodMs = 30;

struct ObjectSlot {
  bool used = false;
  Surface colour;   ///< the upper half of the picture
  Surface mask;     ///< its lower half
  Surface saved;    ///< what lay under the object when it was last set
  bool saved_valid = false;
  int x = 0;        ///< where it was last set
  int y = 0;
};

class ObjectLayer {
 public:
  explicit ObjectLayer(FrameEffectContext& context) : context_(context) {}

  /// The text right after "obj_": "load n,name", "del n", "set n,x,y",
  /// "era n", "b_make[ name]", "b_set n,x,y", "b_show", "b_reset", "b_end",
  /// "fix n,x,y". The number and coordinates are script expressions; a
  /// number outside 0..31 or an empty slot does nothing.
  void Command(std::string_view text);

  /// Empties every slot and drops the buffered frame.
  void Clear();

  const ObjectSlot& slot(int n) const { return slots_[n]; }
  bool buffering() const { return buffer_.width != 0; }

 private:
  void Load(std::span<const std::string_view> fields);
  void Set(std::span<const std::string_view> fields, bool fix);
  void Erase(std::span<const std::string_view> fields);
  void BufferMake(std::string_view name);
  void BufferSet(std::span<const std::string_view> fields);
  void BufferShow();
  ObjectSlot* SlotAt(std::string_view field);
  int32_t Value(std::string_view expression) const;
  void ShowArea(const Surface& from, int x, int y, int width, int height);

  FrameEffectContext& context_;
  std::array<ObjectSlot, kObjectSlotCount> slots_;
  Surface buffer_;  ///< the buffered frame while `b_make` .. `b_end` runs
};

}  // namespace tallow
