// The music ring: a byte-coded WADY track streamed through a four-second
// buffer in slot 3, refilled a second at a time and looping to its loop point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/byte_source.h"
#include "audio/wady.h"
#include "audio/sound_device.h"

namespace tallow {

class MusicStream {
 public:
  enum class SourceKind { None, Archive, Animation };

  static constexpr int kRingSlot = 3;
  /// Cleared together with the ring slot; nothing fills it.
  static constexpr int kSpareSlot = 4;
  /// Seconds in the ring; each is one refill.
  static constexpr int kSegments = 4;
  /// Largest rate x channels the fixed work buffers hold (44.1 kHz stereo).
  static constexpr uint32_t kMaxSamplesPerSecond = 44100 * 2;

  /// Allocates the two work buffers (a second of coded bytes and a second of
  /// PCM at the largest rate), once for the process.
  MusicStream();

  /// Stops and releases the ring and spare slots, closes an archive source
  /// and starts the track whose WADY header is at byte `offset` of `source`,
  /// with `size` bytes of entry from there. `owned` is an archive file the
  /// stream keeps and closes; `borrowed` (used when `owned` is null) is the
  /// animation file, which must outlive the stream or be let go with Stop.
  /// The first four seconds are decoded into the ring, which then plays
  /// looping at `volume`. `play_once` is S057 (0 loop, 1 once, 2 finished):
  /// passing the end sets 1 to 2, and from 2 on silence is written.
  /// False, with nothing playing and a reason in *error, for a header that
  /// is not "WADY", a channel count other than 1 or 2, rate x channels above
  /// kMaxSamplesPerSecond, coded data longer than the entry, a loop point
  /// that leaves no whole frame to loop, or a buffer the device refuses.
  /// Tracks shorter than the ring, and looped parts shorter than a second,
  /// wrap as often as needed: nothing is read past the track's data.
  bool Start(SoundDevice& device, std::unique_ptr<ByteSource> owned, ByteSource* borrowed, uint64_t offset,
             uint64_t size, int32_t volume, int32_t& play_once, std::string* error);

  /// Refills every segment the play cursor has left behind (at most three a
  /// call), one second of sound each, wrapping to the loop point where the
  /// data ends. Does nothing while no stream is active or the ring is gone.
  void Refill(SoundDevice& device, int32_t& play_once);

  /// Milliseconds of play, at the ring's own rate, before the play cursor
  /// leaves the segment to be refilled next, so that Refill has work;
  /// negative (minus the milliseconds since) when it already has. INT32_MAX
  /// while no stream is active or the ring is gone.
  int32_t MsUntilRefill(SoundDevice& device) const;

  /// Ends the stream: source none, ring and spare slots stopped and
  /// released, an archive file closed. The animation file is left as it is.
  void Stop(SoundDevice& device);
  /// Source none without touching the device (its slots are already gone).
  void Forget();

  SourceKind kind() const { return kind_; }
  bool active() const { return kind_ != SourceKind::None; }
  /// Bytes of PCM in one ring segment (one second); 0 while inactive.
  size_t segment_bytes() const { return active() ? segment_bytes_ : 0; }

 private:
  /// Decodes `frames` frames into pcm_ from the read position on, wrapping
  /// to the loop point (with the loop predictors) whenever the data ends.
  void DecodeFrames(size_t frames, int32_t& play_once);
  ByteSource* source() const { return owned_ ? owned_.get() : borrowed_; }
  /// Reads the looped part into loop_bytes_ when it is shorter than the coded
  /// work buffer: a loop of a few frames wraps thousands of times a second,
  /// and a read from the file for each wrap would hold the engine's thread
  /// for most of a tick.
  void KeepShortLoop();
  /// Up to out.size() coded bytes from byte `at` of the source, taken from
  /// loop_bytes_ inside the looped part when it is kept; returns the count.
  size_t ReadCoded(uint64_t at, std::span<uint8_t> out);

  std::vector<uint8_t> coded_;
  std::vector<int16_t> pcm_;
  SourceKind kind_ = SourceKind::None;
  std::unique_ptr<ByteSource> owned_;
  ByteSource* borrowed_ = nullptr;
  WadyInfo info_;
  uint64_t data_end_ = 0;
  uint64_t loop_pos_ = 0;
  uint64_t read_pos_ = 0;
  size_t segment_bytes_ = 0;
  int next_segment_ = 0;
  WadyPredictors predictors_;
  WadyPredictors loop_predictors_;
  bool read_failed_ = false;  ///< the source stopped giving bytes: silence from then on
  std::vector<uint8_t> loop_bytes_;  ///< a short looped part, kept (empty: read from the source)
};

}  // namespace tallow
