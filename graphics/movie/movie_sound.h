// A movie file's sound track through FFmpeg, decoded as it is read: 44.1 kHz
// stereo 16-bit PCM, never more than one decoded packet ahead of the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct AVFrame;

namespace tallow {

/// The format every track is converted to: 44.1 kHz, stereo, 16-bit signed
/// little-endian samples, interleaved.
inline constexpr uint32_t kMovieSoundRate = 44100;
inline constexpr uint16_t kMovieSoundChannels = 2;
inline constexpr uint32_t kMovieSoundFrameBytes = kMovieSoundChannels * 2;

class MovieStream;

/// Reads a movie file's sound track from its start, as far as the caller
/// asks each time. Whatever the track's length, it holds one decoded packet
/// (resampled) at a time.
class MovieSound {
 public:
  ~MovieSound();
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  /// Opens the sound stream of the file at `path` (see MovieStream::Open).
  /// Null with an empty `error` for a file without a sound stream; null with
  /// the reason for a file that cannot be opened or a track whose codec
  /// cannot be decoded.
  static std::unique_ptr<MovieSound> Open(const std::string& path, std::string& error);

  /// Decodes on into `pcm`: whole frames up to its size (a trailing part of
  /// a frame is left alone). Returns the bytes written, fewer than asked only
  /// once the track has ended. Damaged packets are skipped; a track with too
  /// many in a row ends there. A rate or sample format that changes midway
  /// gets a new resampler.
  size_t Read(std::span<uint8_t> pcm);

 private:
  MovieSound();
  /// Decodes the next frame of the track into pending_; false at its end.
  bool DecodeMore();
  /// Resamples `frame` (null: what the resampler still holds) into pending_.
  void Resample(const AVFrame* frame);

  struct Resampler;
  std::unique_ptr<MovieStream> stream_;
  std::unique_ptr<Resampler> resampler_;
  std::vector<uint8_t> pending_;  ///< resampled PCM not yet read
  size_t pending_at_ = 0;         ///< the first byte of it not yet read
  bool ended_ = false;
};

}  // namespace tallow
