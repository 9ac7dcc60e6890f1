// Animation entries: the six-value header, the per-frame tables, the JPEG
// frames and an optional sound track, read with every offset checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tallow {

/// Frame types of the type table.
enum class AnimFrameType : uint16_t { kKey = 0, kPartial = 1, kResync = 2 };

/// One row of the frame tables.
struct AnimFrame {
  uint16_t type = 0;     ///< an AnimFrameType value as stored (others are kept, not judged)
  uint16_t x = 0;        ///< where a partial frame is drawn
  uint16_t y = 0;
  uint32_t offset = 0;   ///< of the JPEG data, from the start of the entry
  uint32_t size = 0;
};

/// The header and tables of an animation entry.
struct AnimEntry {
  uint32_t period = 0;        ///< P as stored, see AnimPeriodMicroseconds
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t sound_size = 0;    ///< S; 0 means no sound
  uint32_t sound_offset = 0;  ///< O, from the start of the entry
  std::vector<AnimFrame> frames;
};

inline constexpr size_t kAnimHeaderSize = 24;
inline constexpr uint32_t kAnimMaxSide = 8192;

/// The longest frame period in milliseconds that an entry is packed with.
inline constexpr uint32_t kAnimMaxPeriodMs = 60000;

/// The frame period in microseconds: 33 means 33,333, 15 means 66,666, any
/// other P means P x 1,000. A damaged P above kAnimMaxPeriodMs counts as
/// that long, so that a movie's times stay far inside the 32-bit tick clock.
uint64_t AnimPeriodMicroseconds(uint32_t period);

/// Reads the header and tables. Fails (with a reason in *error when not null)
/// when there are no frames, the tables run past the entry, a side is 0 or
/// above 8192, or a frame's data or the sound lies outside the entry. The
/// tables are sized from the frame count only after it has been checked
/// against the entry's length.
bool ParseAnimEntry(std::span<const uint8_t> entry, AnimEntry& out, std::string* error);

/// The same checks on the start of an entry of `entry_size` bytes: `head`
/// holds at least the header and the tables (AnimHeadSize), so a player can
/// read the frames one at a time instead of the whole entry.
bool ParseAnimHead(std::span<const uint8_t> head, uint64_t entry_size, AnimEntry& out, std::string* error);

/// How many bytes the header and tables take, from the header's frame
/// count (0 when `header` is shorter than kAnimHeaderSize). Check it
/// against the entry's size before reading that much.
uint64_t AnimHeadSize(std::span<const uint8_t> header);

/// The bytes of frame `index` of a parsed entry (empty when out of range).
std::span<const uint8_t> AnimFrameData(std::span<const uint8_t> entry, const AnimEntry& anim, size_t index);

/// The sound track of a parsed entry (empty when it has none).
std::span<const uint8_t> AnimSoundData(std::span<const uint8_t> entry, const AnimEntry& anim);

/// One frame to write: its type, position and JPEG bytes.
struct AnimFrameSource {
  AnimFrameType type = AnimFrameType::kKey;
  uint16_t x = 0;
  uint16_t y = 0;
  std::span<const uint8_t> jpeg;
};

/// Builds an entry: header, tables, the frames in order, then the sound
/// (WADY bytes; may be empty). Returns an empty vector when there are no
/// frames, a side is 0 or above 8192, or the entry would pass 4 GiB.
std::vector<uint8_t> WriteAnimEntry(uint32_t period, uint32_t width, uint32_t height,
                                    std::span<const AnimFrameSource> frames,
                                    std::span<const uint8_t> sound);

}  // namespace tallow
