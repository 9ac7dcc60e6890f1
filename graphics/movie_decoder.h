// Movie files through FFmpeg: pictures scaled into the 800 x 600 stage with
// their aspect kept, and the sound track as 16-bit PCM.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// The sound every movie track is converted to: 44.1 kHz, stereo, 16-bit
/// signed little-endian samples, interleaved. The sound device takes it as
/// it is.
inline constexpr uint32_t kMovieSoundRate = 44100;
inline constexpr uint16_t kMovieSoundChannels = 2;
inline constexpr uint32_t kMovieSoundFrameBytes = kMovieSoundChannels * 2;

/// The most PCM a movie's sound track is decoded to: ten minutes. A longer
/// track is cut there (the pictures go on in silence), so a movie never
/// holds more than this in memory for its sound.
inline constexpr uint64_t kMaxMovieSoundBytes = uint64_t{kMovieSoundRate} * kMovieSoundFrameBytes * 60 * 10;

/// A movie's sound track decoded whole, in the format above.
struct MovieSound {
  std::vector<uint8_t> pcm;
  /// Its length in milliseconds.
  int64_t DurationMs() const { return static_cast<int64_t>(pcm.size() / kMovieSoundFrameBytes) * 1000 / kMovieSoundRate; }
};

/// Where a picture of width x height pixels (after its pixel aspect) lands
/// in the 800 x 600 stage: as large as fits with its aspect kept, centred,
/// the rest black bars. Both sides at least 1; empty for a side below 1.
Rect MovieFrameRect(int width, int height);

/// Reads a movie file's picture stream one picture at a time. Nothing is
/// queued: each call decodes as many packets as the next picture needs.
/// Damaged data is skipped where the codec can go on; a file that yields no
/// pictures, or only errors, ends with a message.
class MovieDecoder {
 public:
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  /// Opens the file at `path` (a file-system path: no URLs or other
  /// protocols, and only the common movie containers, so that a named
  /// file never reaches beyond itself). Null, with the reason in `error`,
  /// for a missing or unreadable file, one with no picture stream, a codec
  /// FFmpeg does not decode, or a picture side outside 1..kMaxPictureSide.
  static std::unique_ptr<MovieDecoder> Open(const std::string& path, std::string& error);

  /// Decodes the next picture into `frame` (resized to 800 x 600; the
  /// picture at MovieFrameRect, black bars around it) and its presentation
  /// time into `time_ms` (milliseconds from the movie's start, never less
  /// than the previous picture's). False at the end of the pictures; then
  /// `error` is empty for a normal end and says why for a stream that
  /// failed (too many damaged packets in a row, a picture of a refused size).
  bool NextFrame(Surface& frame, int64_t& time_ms, std::string& error);

  /// The source picture's size in pixels, as the stream declares it.
  int Width() const;
  int Height() const;
  /// The time one picture stays on show, in milliseconds (from the stream's
  /// frame rate; 40 when it gives none).
  int64_t FrameIntervalMs() const;

 private:
  struct State;
  explicit MovieDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

/// Decodes the whole sound track of the movie file at `path` into `sound`
/// (at most kMaxMovieSoundBytes; a longer track is cut). True with an empty
/// `sound` when the file has no sound stream. False, with the reason in
/// `error`, when the file cannot be opened or its sound cannot be decoded
/// at all; damaged packets within the track are skipped.
bool DecodeMovieSound(const std::string& path, MovieSound& sound, std::string& error);

}  // namespace tallow
