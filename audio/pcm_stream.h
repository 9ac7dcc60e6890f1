// A sound pulled from its source as it plays: a ring of one-second segments
// in one slot, refilled as the play cursor leaves each, so that its memory
// stays the same whatever the sound's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "audio/sound_device.h"

namespace tallow {

class PcmStream {
 public:
  /// Fills the span with the sound's next bytes (whole frames) and returns
  /// how many it wrote: fewer than asked only once the sound has ended.
  using Source = std::function<size_t(std::span<uint8_t>)>;

  /// Seconds in the ring; each is one refill.
  static constexpr int kSegments = 4;

  /// Replaces what `slot` held with a ring of kSegments seconds of `format`,
  /// filled from `source`, and plays it at `volume`. False, with nothing
  /// playing, for a format the device refuses.
  bool Start(SoundDevice& device, int slot, const PcmFormat& format, Source source, int32_t volume);

  /// Refills every segment the play cursor has left behind (silence once the
  /// source has ended) and stops the slot once the cursor has passed the
  /// sound's end. A ring the device no longer holds ends the stream. Call it
  /// more often than once a segment.
  void Refill(SoundDevice& device);

  /// When the sound ends, in ms from its start at the ring's rate: nullopt
  /// while the source still gives (or no stream is active).
  std::optional<int64_t> EndMs() const;

  /// Ends the stream: the slot stopped and released, the source let go.
  void Stop(SoundDevice& device);
  /// Lets the source and the work buffer go without touching the device (its
  /// slots are already gone).
  void Forget();

  bool active() const { return static_cast<bool>(source_); }
  /// Bytes of PCM in one ring segment (one second); 0 while inactive.
  size_t segment_bytes() const { return active() ? segment_bytes_ : 0; }

 private:
  /// Fills `out` from the source, silence after its end.
  void Fill(std::span<uint8_t> out);

  Source source_;
  int slot_ = 0;
  uint32_t bytes_per_second_ = 0;
  size_t segment_bytes_ = 0;
  int next_segment_ = 0;           ///< the ring segment to refill next
  uint64_t segments_written_ = 0;  ///< segments of the sound written into the ring so far
  uint64_t read_bytes_ = 0;        ///< bytes the source has given
  bool source_ended_ = false;
  bool finished_ = false;          ///< the cursor passed the end: the slot is stopped
  std::vector<uint8_t> work_;      ///< one segment, while active
};

}  // namespace tallow
