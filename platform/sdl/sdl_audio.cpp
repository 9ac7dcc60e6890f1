#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

namespace tallow {

// Holds SDL's device lock, which the audio callback also runs under, for
// the lifetime of one method call. Does nothing before the device is open.
class SdlSoundDevice::Lock {
 public:
  explicit Lock(uint32_t device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~Lock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  uint32_t device_;
};

SdlSoundDevice::~SdlSoundDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundDevice::Open() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "tallow: no sound (%s); the game runs silent\n", SDL_GetError());
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // 2048 frames (46 ms at 44.1 kHz) a callback: the audio thread wakes 21
  // times a second instead of 43, and a sound still starts within a frame
  // or two of the picture that asked for it.
  want.samples = 2048;
  want.callback = &SdlSoundDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "tallow: no sound device (%s); the game runs silent\n", SDL_GetError());
    return false;
  }
  // The callback has not started yet: no lock needed.
  mixer_.SetOutputRate(static_cast<uint32_t>(have.freq));
  open_ = true;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSoundDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlSoundDevice*>(self);
  device->mixer_.Mix(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2));
}

bool SdlSoundDevice::CreateBuffer(int slot, const PcmFormat& format, std::vector<uint8_t> pcm) {
  bool ok;
  {
    Lock lock(device_);
    ok = mixer_.Replace(slot, format, pcm);
  }
  // `pcm` now holds the old buffer (or the refused bytes): freed unlocked.
  return ok;
}

void SdlSoundDevice::Release(int slot) {
  std::vector<uint8_t> old;
  Lock lock(device_);
  old = mixer_.Take(slot);
  // The lock is released before `old` (declared first) is destroyed.
}

bool SdlSoundDevice::HasBuffer(int slot) {
  Lock lock(device_);
  return mixer_.Has(slot);
}

bool SdlSoundDevice::Write(int slot, size_t offset, std::span<const uint8_t> bytes) {
  Lock lock(device_);
  return mixer_.Write(slot, offset, bytes);
}

void SdlSoundDevice::Play(int slot, bool loop) {
  Lock lock(device_);
  mixer_.Play(slot, loop);
}

void SdlSoundDevice::Stop(int slot) {
  Lock lock(device_);
  mixer_.Stop(slot);
}

bool SdlSoundDevice::IsPlaying(int slot) {
  Lock lock(device_);
  return mixer_.Playing(slot);
}

void SdlSoundDevice::SetLoop(int slot, bool loop) {
  Lock lock(device_);
  mixer_.SetLoop(slot, loop);
}

size_t SdlSoundDevice::Position(int slot) {
  Lock lock(device_);
  return mixer_.Position(slot);
}

void SdlSoundDevice::SetPosition(int slot, size_t offset) {
  Lock lock(device_);
  mixer_.SetPosition(slot, offset);
}

void SdlSoundDevice::SetVolume(int slot, int32_t volume) {
  Lock lock(device_);
  mixer_.SetVolume(slot, volume);
}

void SdlSoundDevice::SetMasterVolume(int32_t volume) {
  Lock lock(device_);
  mixer_.SetMasterVolume(volume);
}

int32_t SdlSoundDevice::MasterVolume() {
  Lock lock(device_);
  return mixer_.MasterVolume();
}

}  // namespace tallow
