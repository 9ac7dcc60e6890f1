/*
 * Streams a WADY track through a four-segment ring in a device slot. Start reads and checks the
 * header, sets the source offsets of the data, the loop point and the read position, keeps a short
 * looped part in memory, decodes four seconds and plays the ring looping. Refill then decodes one
 * second for each segment the cursor has left, and MsUntilRefill tells when that is next due.
 * DecodeFrames wraps to the loop point with its predictors. read_pos_, predictors_ and
 * read_failed_ carry the decoder's state from one call to the next, so Start must come before
 * Refill.
 */
#include "audio/music_stream.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace tallow {
namespace {

// pcm_ holds int16_t samples but is handed to the device as raw bytes through AsBytes, and the
// device reads them as little-endian.
static_assert(std::endian::native == std::endian::little, "slot buffers hold little-endian samples");

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "music: " + reason;
  return false;
}

std::span<const uint8_t> AsBytes(const std::vector<int16_t>& pcm, size_t bytes) {
  return {reinterpret_cast<const uint8_t*>(pcm.data()), bytes};
}

// Whether the header describes a track the ring can stream from an entry of
// `size` bytes.
bool CheckTrack(const WadyInfo& info, uint64_t size, std::string* error) {
  if (info.channels != 1 && info.channels != 2) {
    return Fail(error, std::to_string(info.channels) + " channels (only 1 or 2 are streamed)");
  }
  // pcm_ holds one second at kMaxSamplesPerSecond, so rate x channels may not exceed it; the
  // uint64_t keeps the product from overflowing.
  if (info.sample_rate == 0 || uint64_t{info.sample_rate} * info.channels > MusicStream::kMaxSamplesPerSecond) {
    return Fail(error, "a rate of " + std::to_string(info.sample_rate) + " Hz with " +
                           std::to_string(info.channels) + " channels is more than 44100 Hz stereo");
  }
  // size is checked first so that size - kWadyHeaderSize cannot wrap around.
  if (size < kWadyHeaderSize || info.coded_length > size - kWadyHeaderSize) {
    return Fail(error, std::to_string(info.coded_length) + " bytes of coded data run past the entry");
  }
  // At least one frame (`channels` bytes) must follow the loop point, so the wrap in DecodeFrames
  // always finds data and cannot spin forever.
  if (info.loop_offset >= info.coded_length || (info.coded_length - info.loop_offset) < info.channels) {
    return Fail(error, "the loop point " + std::to_string(info.loop_offset) + " leaves nothing to loop in " +
                           std::to_string(info.coded_length) + " bytes");
  }
  return true;
}

}  // namespace

bool MusicStream::Start(SoundDevice& device, std::unique_ptr<ByteSource> owned, ByteSource* borrowed,
                        uint64_t offset, uint64_t size, int32_t volume, int32_t& play_once, std::string* error) {
  Forget();
  device.Release(kRingSlot);
  device.Release(kSpareSlot);
  ByteSource* from = owned ? owned.get() : borrowed;
  if (!from) return Fail(error, "no source to read from");

  std::array<uint8_t, kWadyHeaderSize> header{};
  if (from->ReadAt(offset, header) < header.size()) return Fail(error, "the header is cut short");
  WadyInfo info;
  if (!ReadWadyInfo(header, info, error)) return false;
  if (!CheckTrack(info, size, error)) return false;

  // The work buffers (a second of coded bytes and a second of PCM at the
  // largest rate) are made on the first track: a game without music never
  // pays for them.
  if (pcm_.empty()) {
    coded_.resize(kMaxSamplesPerSecond);
    pcm_.resize(kMaxSamplesPerSecond);
  }
  owned_ = std::move(owned);
  borrowed_ = owned_ ? nullptr : borrowed;
  kind_ = owned_ ? SourceKind::Archive : SourceKind::Animation;
  info_ = info;
  const uint64_t data = offset + kWadyHeaderSize;
  data_end_ = data + info.coded_length;
  loop_pos_ = data + info.loop_offset;
  read_pos_ = data;
  predictors_ = {};
  loop_predictors_ = {info.loop_left, info.loop_right};
  read_failed_ = false;
  // Two bytes per 16-bit sample: 22050 Hz stereo gives 88200 bytes per segment.
  segment_bytes_ = size_t{info.sample_rate} * 2 * info.channels;
  KeepShortLoop();

  // The ring is decoded a second at a time, as the refills do, so the work
  // buffers need hold only one.
  std::vector<uint8_t> ring;
  ring.reserve(segment_bytes_ * kSegments);
  for (int segment = 0; segment < kSegments; ++segment) {
    DecodeFrames(info.sample_rate, play_once);
    const auto pcm = AsBytes(pcm_, segment_bytes_);
    ring.insert(ring.end(), pcm.begin(), pcm.end());
  }
  const PcmFormat format{info.format.frames_per_second, info.format.channels, info.format.bits_per_sample};
  if (!device.CreateBuffer(kRingSlot, format, std::move(ring))) {
    Forget();
    return Fail(error, "the sound format of the header cannot be played");
  }
  device.SetPosition(kRingSlot, 0);
  device.SetVolume(kRingSlot, volume);
  device.Play(kRingSlot, true);
  next_segment_ = 0;
  return true;
}

void MusicStream::KeepShortLoop() {
  loop_bytes_.clear();
  const uint64_t looped = data_end_ - loop_pos_;
  // Loops at least as long as coded_ are read from the source as usual; a short read below empties
  // loop_bytes_, so ReadCoded falls back to the source.
  if (looped >= coded_.size()) return;
  loop_bytes_.resize(static_cast<size_t>(looped));
  if (source()->ReadAt(loop_pos_, loop_bytes_) < loop_bytes_.size()) loop_bytes_.clear();
}

size_t MusicStream::ReadCoded(uint64_t at, std::span<uint8_t> out) {
  if (loop_bytes_.empty() || at < loop_pos_) return source()->ReadAt(at, out);
  const size_t from = static_cast<size_t>(at - loop_pos_);
  const size_t n = std::min(out.size(), loop_bytes_.size() - std::min(from, loop_bytes_.size()));
  if (n > 0) std::memcpy(out.data(), loop_bytes_.data() + from, n);
  return n;
}

void MusicStream::DecodeFrames(size_t frames, int32_t& play_once) {
  const size_t channels = info_.channels;
  size_t done = 0;
  while (done < frames) {
    // A trailing partial frame counts as no frame, so it triggers the wrap and is never decoded.
    const uint64_t left = (data_end_ - read_pos_) / channels;
    if (left == 0) {
      // The data ends: on from the loop point, with its predictors. Start
      // has made sure the looped part holds at least one frame.
      predictors_ = loop_predictors_;
      if (play_once == 1) play_once = 2;
      read_pos_ = loop_pos_;
      continue;
    }
    // Each chunk is bounded by the frames left before the data end, the frames still wanted and
    // the frames coded_ can hold.
    const size_t take = static_cast<size_t>(std::min<uint64_t>({left, frames - done, coded_.size() / channels}));
    const std::span<uint8_t> in(coded_.data(), take * channels);
    const std::span<int16_t> out(pcm_.data() + done * channels, take * channels);
    size_t got = 0;
    if (!read_failed_) {
      got = ReadCoded(read_pos_, in) / channels;
      if (got < take) {
        std::fprintf(stderr, "tallow: music data cannot be read at byte %llu; silence follows\n",
                     static_cast<unsigned long long>(read_pos_ + got * channels));
        read_failed_ = true;
      }
      DecodeWadyBytes(in, out, info_.multiplier, predictors_, static_cast<int>(channels), got, play_once >= 2);
    }
    // Frames that were not read, which is all of them once read_failed_ is set, become silence.
    // The read position still advances, so the wrap keeps its pace.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got * channels), out.end(), int16_t{0});
    read_pos_ += in.size();
    done += take;
  }
}

void MusicStream::Refill(SoundDevice& device, int32_t& play_once) {
  if (!active() || !device.HasBuffer(kRingSlot)) return;
  // The cursor's segment, clamped to the last one. Every segment from next_segment_ up to it is
  // refilled: with next 1 and the cursor in segment 3, segments 1 and 2 are refilled.
  const int play = static_cast<int>(std::min<size_t>(device.Position(kRingSlot) / segment_bytes_, kSegments - 1));
  while (next_segment_ != play) {
    DecodeFrames(info_.sample_rate, play_once);
    device.Write(kRingSlot, static_cast<size_t>(next_segment_) * segment_bytes_, AsBytes(pcm_, segment_bytes_));
    next_segment_ = (next_segment_ + 1) % kSegments;
  }
}

int32_t MusicStream::MsUntilRefill(SoundDevice& device) const {
  if (!active() || !device.HasBuffer(kRingSlot) || segment_bytes_ == 0) return INT32_MAX;
  const size_t ring = segment_bytes_ * kSegments;
  const size_t position = std::min(device.Position(kRingSlot), ring - 1);
  // The refill is due once the cursor has left the next segment.
  const size_t leaves = (static_cast<size_t>(next_segment_) + 1) * segment_bytes_;
  // Bytes played since the cursor left the next segment, taken modulo the ring so the wrap from
  // segment 3 to 0 works. With next 3 and the cursor half a segment in, leaves % ring is 0, since
  // is half a segment, and the result is -500 ms.
  const size_t since = (position + ring - leaves % ring) % ring;
  const size_t play_segment = position / segment_bytes_;
  // One segment holds one second of sound.
  if (play_segment != static_cast<size_t>(next_segment_)) {
    return -static_cast<int32_t>(static_cast<uint64_t>(since) * 1000 / segment_bytes_);
  }
  // The cursor is still inside the next segment: with next 1 and the cursor at 1.25 segments,
  // leaves is 2 segments and the result is 750 ms.
  return static_cast<int32_t>(static_cast<uint64_t>(leaves - position) * 1000 / segment_bytes_);
}

void MusicStream::Stop(SoundDevice& device) {
  if (!active()) return;
  device.Release(kRingSlot);
  device.Release(kSpareSlot);
  Forget();
}

void MusicStream::Forget() {
  kind_ = SourceKind::None;
  // Resetting owned_ closes an archive source; a borrowed source is only dropped.
  owned_.reset();
  borrowed_ = nullptr;
}

}  // namespace tallow
