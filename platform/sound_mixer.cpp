/*
 * Keeps PCM buffers in slots and mixes the playing ones into interleaved 16-bit stereo, resampling
 * each by linear interpolation from a fixed-point position with 32 fraction bits. Replace and Take
 * swap byte vectors in and out of a slot, and the play, volume and position calls act only on
 * slots holding at least one frame. Mix fills an output span in chunks through a float
 * accumulator, then applies the master gain and clamps. Advance moves positions as mixing that
 * many frames would, without producing samples. Volumes are hundredths of a decibel, turned into
 * gains by VolumeGain.
 */
#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tallow {
namespace {

// Positions and steps hold whole frames above bit 32 and the fraction below it.
constexpr int kFracBits = 32;
constexpr uint64_t kFracMask = (uint64_t{1} << kFracBits) - 1;
// Equal to 1 / 2^32, turning the fraction bits into a value in [0, 1).
constexpr float kFracScale = 1.0f / 4294967296.0f;
// Frames mixed at a time into the stack accumulator.
constexpr size_t kChunkFrames = 256;
// Advance works in pieces this large so that step x frames never overflows.
constexpr uint64_t kAdvancePiece = uint64_t{1} << 20;

// One sample in 16-bit units: 8-bit data is unsigned around 128.
template <int Bits>
inline float SampleAt(const uint8_t* data, uint64_t index) {
  // For example byte 192 gives (192 − 128) × 256 = 16384, and byte 0 gives -32768.
  if constexpr (Bits == 8) {
    return (static_cast<float>(data[index]) - 128.0f) * 256.0f;
  } else {
    int16_t v;
    // Copied bytewise so an unaligned offset is never read as an int16_t, in host byte order.
    std::memcpy(&v, data + index * 2, 2);
    return static_cast<float>(v);
  }
}

}  // namespace

// Because volume / 2000 equals (volume / 100) / 20, the value is treated as hundredths of a dB:
// -600 gives about 0.501, and -2000 gives 0.1.
float VolumeGain(int32_t volume) {
  if (volume <= kSilentVolume) return 0.0f;
  if (volume >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Clamped to at least 1, so the step division never divides by zero.
SoundMixer::SoundMixer(uint32_t output_rate)
    : output_rate_(std::clamp<uint32_t>(output_rate, 1, PcmFormat::kMaxPcmRate)) {}

void SoundMixer::SetOutputRate(uint32_t output_rate) {
  output_rate_ = std::clamp<uint32_t>(output_rate, 1, PcmFormat::kMaxPcmRate);
  for (Slot& s : slots_) {
    // Recomputed for filled slots: a 22050 Hz slot at 44100 Hz output gets step 2^31, which is
    // half a frame per output frame.
    if (s.frames) s.step = (uint64_t{s.format.rate} << kFracBits) / output_rate_;
  }
}

SoundMixer::Slot* SoundMixer::Filled(int slot) {
  if (!Valid(slot) || slots_[slot].frames == 0) return nullptr;
  return &slots_[slot];
}

const SoundMixer::Slot* SoundMixer::Filled(int slot) const {
  if (!Valid(slot) || slots_[slot].frames == 0) return nullptr;
  return &slots_[slot];
}

bool SoundMixer::Replace(int slot, const PcmFormat& format, std::vector<uint8_t>& pcm) {
  if (!Valid(slot)) return false;
  Slot& s = slots_[slot];
  // At least one whole frame is needed; on failure the slot is emptied.
  const bool ok = format.Playable() && pcm.size() >= format.BlockAlign();
  if (!ok) {
    std::vector<uint8_t> old = Take(slot);
    (void)old;  // freed here: the caller's bytes stay with the caller
    return false;
  }
  // After the swap the caller's vector holds the slot's previous bytes.
  s.data.swap(pcm);
  s.format = format;
  // Trailing partial bytes are ignored, for example 1001 bytes with a block alignment of 4 give
  // 250 frames.
  s.frames = s.data.size() / format.BlockAlign();
  s.pos = 0;
  s.step = (uint64_t{format.rate} << kFracBits) / output_rate_;
  // A new buffer starts stopped, not looping, at full volume.
  s.volume = 0;
  s.gain = 1.0f;
  s.playing = false;
  s.loop = false;
  return true;
}

std::vector<uint8_t> SoundMixer::Take(int slot) {
  if (!Valid(slot)) return {};
  Slot& s = slots_[slot];
  std::vector<uint8_t> old;
  old.swap(s.data);
  // Resets every field, so Filled treats the slot as empty.
  s = Slot{};
  return old;
}

bool SoundMixer::Has(int slot) const { return Filled(slot) != nullptr; }

bool SoundMixer::Write(int slot, size_t offset, std::span<const uint8_t> bytes) {
  Slot* s = Filled(slot);
  // Checked by subtraction so that offset + size cannot overflow.
  if (!s || offset > s->data.size() || bytes.size() > s->data.size() - offset) return false;
  if (!bytes.empty()) std::memcpy(s->data.data() + offset, bytes.data(), bytes.size());
  return true;
}

void SoundMixer::Play(int slot, bool loop) {
  if (Slot* s = Filled(slot)) {
    s->playing = true;
    s->loop = loop;
  }
}

void SoundMixer::Stop(int slot) {
  if (Slot* s = Filled(slot)) s->playing = false;
}

bool SoundMixer::Playing(int slot) const {
  const Slot* s = Filled(slot);
  return s && s->playing;
}

void SoundMixer::SetLoop(int slot, bool loop) {
  if (Slot* s = Filled(slot)) s->loop = loop;
}

bool SoundMixer::Looping(int slot) const {
  const Slot* s = Filled(slot);
  return s && s->loop;
}

size_t SoundMixer::Position(int slot) const {
  const Slot* s = Filled(slot);
  if (!s) return 0;
  // Returns the byte offset of the current whole frame, for example frame 100 with an alignment of
  // 4 gives 400.
  return static_cast<size_t>((s->pos >> kFracBits) * s->format.BlockAlign());
}

void SoundMixer::SetPosition(int slot, size_t offset) {
  Slot* s = Filled(slot);
  if (!s) return;
  // Offsets round down to a frame and drop any fraction; an offset at or past the end rewinds to
  // 0.
  const uint64_t frame = offset / s->format.BlockAlign();
  s->pos = frame < s->frames ? frame << kFracBits : 0;
}

void SoundMixer::SetVolume(int slot, int32_t volume) {
  if (Slot* s = Filled(slot)) {
    s->volume = volume;
    s->gain = VolumeGain(volume);
  }
}

int32_t SoundMixer::Volume(int slot) const {
  const Slot* s = Filled(slot);
  return s ? s->volume : 0;
}

void SoundMixer::SetMasterVolume(int32_t volume) {
  master_volume_ = volume;
  master_gain_ = VolumeGain(volume);
}

std::span<const uint8_t> SoundMixer::Data(int slot) const {
  const Slot* s = Filled(slot);
  return s ? std::span<const uint8_t>(s->data) : std::span<const uint8_t>{};
}

PcmFormat SoundMixer::Format(int slot) const {
  const Slot* s = Filled(slot);
  return s ? s->format : PcmFormat{};
}

namespace {

// Adds `frames` output frames of one slot to `acc` (stereo floats). Returns
// false when a one-shot buffer reached its end (the caller stops it).
template <int Bits, int Channels>
bool MixInto(const uint8_t* data, uint64_t frames_in_buffer, uint64_t& pos, uint64_t step, bool loop,
             float gain, float* acc, size_t frames) {
  const uint64_t end = frames_in_buffer << kFracBits;
  const uint64_t last = frames_in_buffer - 1;
  for (size_t k = 0; k < frames; ++k) {
    const uint64_t i = pos >> kFracBits;
    // The sample after the last one is frame 0 when looping, or the last frame again for a
    // one-shot.
    const uint64_t j = i < last ? i + 1 : (loop ? 0 : i);
    const float f = static_cast<float>(pos & kFracMask) * kFracScale;
    if constexpr (Channels == 1) {
      const float a = SampleAt<Bits>(data, i);
      const float v = (a + (SampleAt<Bits>(data, j) - a) * f) * gain;
      acc[2 * k] += v;
      // Mono is copied to both output channels.
      acc[2 * k + 1] += v;
    } else {
      const float l = SampleAt<Bits>(data, 2 * i);
      const float r = SampleAt<Bits>(data, 2 * i + 1);
      acc[2 * k] += (l + (SampleAt<Bits>(data, 2 * j) - l) * f) * gain;
      acc[2 * k + 1] += (r + (SampleAt<Bits>(data, 2 * j + 1) - r) * f) * gain;
    }
    pos += step;
    if (pos >= end) {
      // pos is left past the end; MixChunk rewinds it.
      if (!loop) return false;
      // The modulo keeps the overshoot, so a loop stays in phase.
      pos %= end;
    }
  }
  return true;
}

}  // namespace

// Picks the template instance by bit depth (8, otherwise 16) and channel count (1, otherwise 2)
// for each playing slot.
void SoundMixer::MixChunk(float* acc, size_t frames) {
  for (Slot& s : slots_) {
    if (!s.playing || s.frames == 0) continue;
    const uint8_t* d = s.data.data();
    bool going;
    if (s.format.bits == 8) {
      going = s.format.channels == 1 ? MixInto<8, 1>(d, s.frames, s.pos, s.step, s.loop, s.gain, acc, frames)
                                     : MixInto<8, 2>(d, s.frames, s.pos, s.step, s.loop, s.gain, acc, frames);
    } else {
      going = s.format.channels == 1 ? MixInto<16, 1>(d, s.frames, s.pos, s.step, s.loop, s.gain, acc, frames)
                                     : MixInto<16, 2>(d, s.frames, s.pos, s.step, s.loop, s.gain, acc, frames);
    }
    // A one-shot that ended is stopped and rewound so it can play again from the start.
    if (!going) {
      s.playing = false;
      s.pos = 0;
    }
  }
}

void SoundMixer::Mix(std::span<int16_t> out) {
  const size_t total = out.size() / 2;
  // With an odd length only whole frames are mixed, so the last sample is set to zero here.
  if (out.size() % 2) out.back() = 0;
  // Most of the time nothing plays (or only music): silence is written
  // without going through the accumulator.
  const bool any = std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.playing && s.frames; });
  if (!any) {
    std::fill(out.begin(), out.end(), int16_t{0});
    return;
  }
  // The stack accumulator holds 256 stereo frames, which is 512 floats.
  float acc[kChunkFrames * 2];
  for (size_t done = 0; done < total;) {
    const size_t n = std::min(kChunkFrames, total - done);
    std::fill_n(acc, n * 2, 0.0f);
    MixChunk(acc, n);
    int16_t* dst = out.data() + done * 2;
    for (size_t k = 0; k < n * 2; ++k) {
      // The master gain is applied after summing, then the value is clamped and rounded by lrint.
      const float v = std::clamp(acc[k] * master_gain_, -32768.0f, 32767.0f);
      dst[k] = static_cast<int16_t>(std::lrint(v));
    }
    done += n;
  }
}

// Callers keep frames at or below kAdvancePiece; a slot that ends stops and rewinds, or wraps when
// it loops, just as in mixing.
void SoundMixer::AdvanceSlot(Slot& s, uint64_t frames) {
  const uint64_t end = s.frames << kFracBits;
  s.pos += s.step * frames;
  if (s.pos < end) return;
  if (s.loop) {
    s.pos %= end;
  } else {
    s.playing = false;
    s.pos = 0;
  }
}

void SoundMixer::Advance(uint64_t frames) {
  for (Slot& s : slots_) {
    if (s.frames == 0) continue;
    // The loop stops early once a one-shot has ended.
    for (uint64_t left = frames; left > 0 && s.playing;) {
      const uint64_t piece = std::min(left, kAdvancePiece);
      AdvanceSlot(s, piece);
      left -= piece;
    }
  }
}

}  // namespace tallow
