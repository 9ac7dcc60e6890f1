// The sound output the engine plays through: eight slots, each holding at
// most one PCM buffer with its own play cursor, loop flag and volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tallow {

/// Number of output slots. Slot numbers outside 0..kSoundSlotCount-1 are
/// ignored by every SoundDevice method (queries answer "empty").
inline constexpr int kSoundSlotCount = 8;

/// Volumes are attenuations in hundredths of a decibel: 0 is full level,
/// -2000 is a tenth of the amplitude, kSilentVolume and below are silent.
/// Values above 0 are taken as 0 (nothing is ever amplified).
inline constexpr int32_t kSilentVolume = -9999;

/// The amplitude factor of a volume: 10^(v / 2000) for v in -9998..0, 0 for
/// v <= kSilentVolume, 1 for v >= 0.
float VolumeGain(int32_t volume);

/// Uncompressed PCM as a slot buffer holds it: interleaved frames, 8-bit
/// unsigned (128 is silence) or 16-bit signed little-endian samples.
struct PcmFormat {
  uint32_t rate = 0;      ///< frames per second, 1..kMaxPcmRate
  uint16_t channels = 0;  ///< 1 (mono) or 2 (left, right)
  uint16_t bits = 0;      ///< 8 or 16

  static constexpr uint32_t kMaxPcmRate = 384000;

  /// Bytes of one frame (channels x bits / 8).
  uint32_t BlockAlign() const { return channels * (bits / 8u); }
  /// Whether a slot can play this format.
  bool Playable() const {
    return rate >= 1 && rate <= kMaxPcmRate && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
  }
};

/// One sound output. Only the engine's thread calls these methods; an
/// implementation that mixes on another thread locks inside them. A byte
/// position is an offset into the slot's buffer (a whole number of frames
/// when the device reports it).
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  /// Opens the output. Called once, at sound start-up; true when sound can be
  /// played. Every other method works (and plays nothing) when it is false.
  virtual bool Open() = 0;

  /// Replaces slot `slot`'s buffer (the old one is stopped and released) with
  /// `pcm`, whose bytes are taken over; a trailing partial frame is never
  /// played. The new buffer is stopped, at position 0, not looping, at
  /// volume 0. False, leaving the slot empty, for a format that is not
  /// Playable() or an empty `pcm`.
  virtual bool CreateBuffer(int slot, const PcmFormat& format, std::vector<uint8_t> pcm) = 0;
  /// Stops and releases the slot's buffer; the slot is empty afterwards.
  virtual void Release(int slot) = 0;
  /// Whether the slot holds a buffer (playing or not).
  virtual bool HasBuffer(int slot) = 0;

  /// Copies `bytes` into the slot's buffer at byte `offset`. False, changing
  /// nothing, when the slot is empty or the range reaches past the buffer.
  /// Safe while the buffer plays (the music ring refills this way).
  virtual bool Write(int slot, size_t offset, std::span<const uint8_t> bytes) = 0;

  /// Starts (or keeps) the slot playing from its current position. With
  /// `loop` the buffer repeats from its start when it reaches its end;
  /// without, it stops there and its position returns to 0.
  virtual void Play(int slot, bool loop) = 0;
  /// Stops the slot where it is; the position is kept.
  virtual void Stop(int slot) = 0;
  /// Whether the slot holds a buffer that is playing.
  virtual bool IsPlaying(int slot) = 0;
  /// Changes the loop flag of a buffer, playing or not.
  virtual void SetLoop(int slot, bool loop) = 0;

  /// The play cursor in bytes, 0..buffer length - 1 (0 for an empty slot).
  virtual size_t Position(int slot) = 0;
  /// Moves the play cursor to byte `offset` (rounded down to a whole frame;
  /// past the end it is taken as 0).
  virtual void SetPosition(int slot, size_t offset) = 0;

  /// The slot's volume in hundredths of a decibel (see kSilentVolume).
  virtual void SetVolume(int slot, int32_t volume) = 0;
  /// The volume of the whole output, applied after the slots are mixed; same
  /// units. The mute of the engine holds it at kSilentVolume.
  virtual void SetMasterVolume(int32_t volume) = 0;
  /// The master volume as last set (0, full level, when never set).
  virtual int32_t MasterVolume() = 0;
};

}  // namespace tallow
