/*
 * Keeps the backlog in a fixed array of slots: committed lines first, then one slot for the line
 * being written. Append copies Shift-JIS characters into the slot at `count`, Commit seals that
 * slot and then either grows `count` or shifts every slot down by one at capacity, and Line and
 * Current read slots back as views that end at their first NUL. Each of these methods except Line
 * and Clear first clamps `count` and `write_offset`, and Line checks `i` against `count`, so every
 * index stays inside the array.
 */
#include "text/backlog.h"

#include <algorithm>
#include <cstring>

#include "resources/name_case.h"

namespace tallow {

namespace {

std::string_view SlotText(const std::array<char, kBacklogLineBytes>& slot) {
  // The length stops at the first NUL but never goes past byte 68, so a slot with no terminator
  // still yields at most 69 bytes.
  return {slot.data(), strnlen(slot.data(), slot.size() - 1)};
}

}  // namespace

void BacklogBuffer::Clear() {
  for (auto& slot : slots) slot.fill('\0');
  count = 0;
  write_offset = 0;
}

bool BacklogBuffer::Append(std::string_view sjis) {
  // A damaged save could leave these outside their ranges.
  count = std::clamp(count, 0, kBacklogLines);
  write_offset = std::clamp(write_offset, 0, kBacklogLineBytes - 1);
  auto& line = slots[static_cast<size_t>(count)];
  size_t i = 0;
  while (i < sjis.size() && sjis[i] != '\0') {
    // A lead byte that is the last byte of the input is copied alone, with width 1.
    const size_t width = IsSjisLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    // With `write_offset` at 68, a two-byte character needs 70 bytes, which is more than 69, so it
    // is refused; the characters copied before it stay.
    if (static_cast<size_t>(write_offset) + width > kBacklogLineBytes - 1) return false;
    std::memcpy(line.data() + write_offset, sjis.data() + i, width);
    write_offset += static_cast<int32_t>(width);
    i += width;
  }
  line[static_cast<size_t>(write_offset)] = '\0';
  return true;
}

void BacklogBuffer::Commit() {
  count = std::clamp(count, 0, kBacklogLines);
  write_offset = std::clamp(write_offset, 0, kBacklogLineBytes - 1);
  // Seals the line at its write offset before the slot counts as committed.
  slots[static_cast<size_t>(count)][static_cast<size_t>(write_offset)] = '\0';
  if (count == kBacklogLines) {
    // At capacity the oldest line is overwritten by the shift, and the just-sealed line lands in
    // slot 199; `count` stays at 200, so slot 200 is reused for the next line.
    std::move(slots.begin() + 1, slots.end(), slots.begin());
  } else {
    ++count;
  }
  // Empties the slot of the next line so that Current reads "" until Append writes to it.
  slots[static_cast<size_t>(count)].fill('\0');
  write_offset = 0;
}

std::string_view BacklogBuffer::Line(int i) const {
  if (i < 0 || i >= std::min(count, kBacklogLines)) return {};
  return SlotText(slots[static_cast<size_t>(i)]);
}

std::string_view BacklogBuffer::Current() const {
  return SlotText(slots[static_cast<size_t>(std::clamp(count, 0, kBacklogLines))]);
}

}  // namespace tallow
