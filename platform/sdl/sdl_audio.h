// The real sound device: our slot mixer on an SDL audio device, mixing in
// SDL's audio callback thread under the device lock.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/sound_device.h"
#include "platform/sound_mixer.h"

namespace tallow {

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice() = default;
  /// Closes the audio device and releases SDL's audio subsystem.
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  /// Opens the default output at 44100 Hz, stereo, signed 16-bit (another
  /// rate if the device insists; SDL converts the rest) and starts it. A
  /// second call returns the first call's answer. Without a device it writes
  /// one line to stderr and returns false: the game then runs silent.
  bool Open() override;
  /// The frames per second the mixer produces (0 before a successful Open).
  uint32_t OutputRate() const { return open_ ? mixer_.output_rate() : 0; }

  bool CreateBuffer(int slot, const PcmFormat& format, std::vector<uint8_t> pcm) override;
  void Release(int slot) override;
  bool HasBuffer(int slot) override;
  bool Write(int slot, size_t offset, std::span<const uint8_t> bytes) override;
  void Play(int slot, bool loop) override;
  void Stop(int slot) override;
  bool IsPlaying(int slot) override;
  void SetLoop(int slot, bool loop) override;
  size_t Position(int slot) override;
  void SetPosition(int slot, size_t offset) override;
  void SetVolume(int slot, int32_t volume) override;
  void SetMasterVolume(int32_t volume) override;
  int32_t MasterVolume() override;

 private:
  class Lock;
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t device_ = 0;  ///< SDL_AudioDeviceID; 0 = none
  bool tried_ = false;
  bool open_ = false;
  bool subsystem_ = false;
  SoundMixer mixer_;
};

}  // namespace tallow
