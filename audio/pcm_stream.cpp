// A sound pulled from its source as it plays: a ring of one-second segments
// in one slot, refilled as the play cursor leaves each, so that its memory
// stays the same whatever the sound's length.
#include "audio/pcm_stream.h"

#include <algorithm>
#include <utility>

namespace tallow {

bool PcmStream::Start(SoundDevice& device, int slot, const PcmFormat& format, Source source, int32_t volume) {
  Forget();
  device.Release(slot);
  if (!format.Playable() || !source) return false;
  source_ = std::move(source);
  slot_ = slot;
  bytes_per_second_ = format.rate * format.BlockAlign();
  segment_bytes_ = bytes_per_second_;
  next_segment_ = 0;
  segments_written_ = kSegments;
  read_bytes_ = 0;
  source_ended_ = false;
  finished_ = false;
  std::vector<uint8_t> ring(segment_bytes_ * kSegments);
  Fill(ring);
  if (!device.CreateBuffer(slot_, format, std::move(ring))) {
    Forget();
    return false;
  }
  work_.resize(segment_bytes_);
  device.SetPosition(slot_, 0);
  device.SetVolume(slot_, volume);
  device.Play(slot_, true);
  return true;
}

void PcmStream::Fill(std::span<uint8_t> out) {
  size_t got = 0;
  if (!source_ended_) {
    got = std::min(source_(out), out.size());
    read_bytes_ += got;
    source_ended_ = got < out.size();
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), uint8_t{0});
}

void PcmStream::Refill(SoundDevice& device) {
  if (!active() || finished_) return;
  if (!device.HasBuffer(slot_)) {
    Forget();
    return;
  }
  const size_t position = device.Position(slot_);
  const int play = static_cast<int>(std::min<size_t>(position / segment_bytes_, kSegments - 1));
  while (next_segment_ != play) {
    Fill(work_);
    device.Write(slot_, static_cast<size_t>(next_segment_) * segment_bytes_, work_);
    next_segment_ = (next_segment_ + 1) % kSegments;
    ++segments_written_;
  }
  if (!source_ended_) return;
  // Every segment behind the cursor is refilled, so the cursor is in the
  // oldest segment the ring holds.
  const uint64_t played = (segments_written_ - kSegments) * segment_bytes_ + position % segment_bytes_;
  if (played < read_bytes_) return;
  device.Stop(slot_);
  finished_ = true;
}

std::optional<int64_t> PcmStream::EndMs() const {
  if (!active() || !source_ended_) return std::nullopt;
  return static_cast<int64_t>(read_bytes_ * 1000 / bytes_per_second_);
}

void PcmStream::Stop(SoundDevice& device) {
  if (!active()) return;
  device.Release(slot_);
  Forget();
}

void PcmStream::Forget() {
  source_ = nullptr;
  work_ = std::vector<uint8_t>();
}

}  // namespace tallow
