// A movie file as the player reads it: its pictures and its sound through the
// movie module's table (graphics/movie_module.h), which the caller provides.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "graphics/movie_module.h"
#include "graphics/surface.h"

namespace tallow {

/// The sound a movie's track comes as: 44.1 kHz stereo, 16-bit signed
/// samples, interleaved.
inline constexpr uint32_t kMovieSoundRate = TALLOW_MOVIE_SOUND_RATE;
inline constexpr uint16_t kMovieSoundChannels = TALLOW_MOVIE_SOUND_CHANNELS;
inline constexpr uint32_t kMovieSoundFrameBytes = TALLOW_MOVIE_SOUND_FRAME_BYTES;

class MovieDecoder {
 public:
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  /// Opens the file at `path` through the module `api` (see
  /// TallowMovieApi::open). Null, with the reason in `error`, for a file the
  /// module does not open.
  static std::unique_ptr<MovieDecoder> Open(const TallowMovieApi& api, const std::string& path, std::string& error);

  /// Decodes the next picture into `frame` (made 800 x 600) and its time in
  /// ms from the start into `time_ms`. False at the end of the pictures;
  /// then `error` is empty for a normal end and says why for a stream that
  /// failed.
  bool NextFrame(Surface& frame, int64_t& time_ms, std::string& error);

  /// The source picture's size in pixels, as the stream declares it.
  int Width() const;
  int Height() const;
  /// The time one picture stays on show, in milliseconds.
  int64_t FrameIntervalMs() const;

  /// Whether the movie has a sound track to read; when not, `error` says
  /// why for a track that cannot be decoded (empty for a silent movie).
  bool HasSound(std::string& error) const;
  /// Decodes the sound on into `pcm` (whole frames); returns the bytes
  /// written, fewer than asked only at the end of the track.
  size_t ReadSound(std::span<uint8_t> pcm);

 private:
  MovieDecoder(const TallowMovieApi& api, TallowMovie* movie) : api_(api), movie_(movie) {}

  const TallowMovieApi& api_;
  TallowMovie* movie_;
};

}  // namespace tallow
