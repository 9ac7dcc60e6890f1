// The slot mixer behind both sound devices: eight PCM buffers with play
// cursors, rate and channel conversion to stereo 16-bit, gains and clipping.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/sound_device.h"

namespace tallow {

/// Not thread-safe: a device that mixes on another thread holds its lock
/// around every call. Slot numbers outside 0..kSoundSlotCount-1 are ignored.
class SoundMixer {
 public:
  /// `output_rate`: frames per second of what Mix writes (1..PcmFormat::kMaxPcmRate).
  explicit SoundMixer(uint32_t output_rate = 44100);

  uint32_t output_rate() const { return output_rate_; }
  /// Changes the output rate (clamped to 1..PcmFormat::kMaxPcmRate); buffers
  /// and cursors are kept and play at their own rate as before.
  void SetOutputRate(uint32_t output_rate);

  /// Puts a new buffer into the slot (stopped, position 0, no loop, volume 0)
  /// and hands the previous buffer's bytes back through `pcm`, so that a
  /// caller holding a lock frees them after unlocking. False (slot emptied,
  /// `pcm` left as given) for an unplayable format or fewer bytes than one frame.
  bool Replace(int slot, const PcmFormat& format, std::vector<uint8_t>& pcm);
  /// Empties the slot; returns the bytes it held.
  std::vector<uint8_t> Take(int slot);
  bool Has(int slot) const;

  /// Copies `bytes` into the slot's buffer at `offset`; false when the slot is
  /// empty or the range does not lie inside the buffer.
  bool Write(int slot, size_t offset, std::span<const uint8_t> bytes);

  void Play(int slot, bool loop);
  void Stop(int slot);
  bool Playing(int slot) const;
  void SetLoop(int slot, bool loop);
  bool Looping(int slot) const;

  /// Play cursor in bytes (whole frames); 0 for an empty slot.
  size_t Position(int slot) const;
  /// Moves the cursor to the frame holding byte `offset`; past the end, to 0.
  void SetPosition(int slot, size_t offset);

  void SetVolume(int slot, int32_t volume);
  /// The volume last set on the slot (0 for an empty slot).
  int32_t Volume(int slot) const;
  void SetMasterVolume(int32_t volume);
  int32_t MasterVolume() const { return master_volume_; }

  /// The slot's buffer and format, for inspection (empty span when no buffer).
  std::span<const uint8_t> Data(int slot) const;
  PcmFormat Format(int slot) const;

  /// Mixes every playing slot into `out`: interleaved stereo 16-bit frames at
  /// the output rate (out.size() / 2 frames; an odd last sample is zeroed).
  /// Each slot is resampled by linear interpolation, mono goes to both sides,
  /// the slot's gain and then the master gain are applied, and the sum is
  /// clipped to -32768..32767. Cursors advance; a one-shot buffer that ends
  /// stops and returns to position 0. Never allocates.
  void Mix(std::span<int16_t> out);

  /// Moves every playing cursor on by `frames` output frames exactly as Mix
  /// would, without producing sound (the headless device's clock).
  void Advance(uint64_t frames);

 private:
  struct Slot {
    std::vector<uint8_t> data;
    PcmFormat format;
    uint64_t frames = 0;  ///< whole frames in data
    uint64_t pos = 0;     ///< cursor in frames, 32.32 fixed point
    uint64_t step = 0;    ///< source frames per output frame, 32.32 fixed point
    int32_t volume = 0;
    float gain = 1.0f;
    bool playing = false;
    bool loop = false;
  };

  static bool Valid(int slot) { return slot >= 0 && slot < kSoundSlotCount; }
  Slot* Filled(int slot);
  const Slot* Filled(int slot) const;
  void MixChunk(float* acc, size_t frames);
  static void AdvanceSlot(Slot& s, uint64_t frames);

  uint32_t output_rate_;
  int32_t master_volume_ = 0;
  float master_gain_ = 1.0f;
  std::array<Slot, kSoundSlotCount> slots_;
};

}  // namespace tallow
