// The headless platform's sound device: plays nothing, but its play cursors
// move with the virtual clock, so "is it playing" and music refills behave
// in tests as they do on a real device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/sound_device.h"
#include "platform/sound_mixer.h"

namespace tallow {

class HeadlessSoundDevice final : public SoundDevice {
 public:
  /// Cursors move as if mixed at this many frames a second.
  static constexpr uint32_t kOutputRate = 44100;

  HeadlessSoundDevice() : mixer_(kOutputRate) {}

  /// Moves every playing cursor on by `ms` milliseconds of virtual time.
  /// Fractions of an output frame are carried to the next call.
  void Advance(uint32_t ms);

  bool Open() override { return true; }
  bool CreateBuffer(int slot, const PcmFormat& format, std::vector<uint8_t> pcm) override {
    return mixer_.Replace(slot, format, pcm);
  }
  void Release(int slot) override { mixer_.Take(slot); }
  bool HasBuffer(int slot) override { return mixer_.Has(slot); }
  bool Write(int slot, size_t offset, std::span<const uint8_t> bytes) override {
    return mixer_.Write(slot, offset, bytes);
  }
  void Play(int slot, bool loop) override { mixer_.Play(slot, loop); }
  void Stop(int slot) override { mixer_.Stop(slot); }
  bool IsPlaying(int slot) override { return mixer_.Playing(slot); }
  void SetLoop(int slot, bool loop) override { mixer_.SetLoop(slot, loop); }
  size_t Position(int slot) override { return mixer_.Position(slot); }
  void SetPosition(int slot, size_t offset) override { mixer_.SetPosition(slot, offset); }
  void SetVolume(int slot, int32_t volume) override { mixer_.SetVolume(slot, volume); }
  void SetMasterVolume(int32_t volume) override { mixer_.SetMasterVolume(volume); }
  int32_t MasterVolume() override { return mixer_.MasterVolume(); }

  /// What tests look at: a slot's buffer, format, volume and loop flag.
  const SoundMixer& mixer() const { return mixer_; }

 private:
  SoundMixer mixer_;
  uint64_t elapsed_ms_ = 0;     ///< virtual time seen so far
  uint64_t frames_done_ = 0;    ///< output frames the cursors have moved
};

}  // namespace tallow
