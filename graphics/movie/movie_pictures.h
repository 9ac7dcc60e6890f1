// A movie file's pictures through FFmpeg, each scaled into the 800 x 600
// stage with its aspect kept and black bars around it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "graphics/surface.h"

namespace tallow {

/// Bytes of one stage picture: 800 x 600, 3 bytes a pixel (B, G, R).
inline constexpr size_t kMovieStageBytes = size_t{kScreenWidth} * kScreenHeight * 3;

/// Where a picture of width x height pixels (after its pixel aspect) lands
/// in the 800 x 600 stage: as large as fits with its aspect kept, centred,
/// the rest black bars. Both sides at least 1; empty for a side below 1.
Rect MovieFrameRect(int width, int height);

/// Reads a movie file's picture stream one picture at a time. Damaged data
/// is skipped where the codec can go on; a file that yields no pictures, or
/// only errors, ends with a message.
class MoviePictures {
 public:
  ~MoviePictures();
  MoviePictures(const MoviePictures&) = delete;
  MoviePictures& operator=(const MoviePictures&) = delete;

  /// Opens the picture stream of the file at `path` (see MovieStream::Open).
  /// Null, with the reason in `error`, for a missing or unreadable file, one
  /// with no picture stream, a codec FFmpeg does not decode, or a picture
  /// side outside 1..kMaxPictureSide.
  static std::unique_ptr<MoviePictures> Open(const std::string& path, std::string& error);

  /// Decodes the next picture into `stage` (kMovieStageBytes: the picture at
  /// MovieFrameRect, black bars around it) and its presentation time into
  /// `time_ms` (milliseconds from the movie's start, never less than the
  /// previous picture's). False at the end of the pictures; then `error` is
  /// empty for a normal end and says why for a stream that failed (too many
  /// damaged packets in a row, a picture of a refused size).
  bool Next(std::span<uint8_t, kMovieStageBytes> stage, int64_t& time_ms, std::string& error);

  /// The source picture's size in pixels, as the stream declares it.
  int Width() const;
  int Height() const;
  /// The time one picture stays on show, in milliseconds (from the stream's
  /// frame rate; 40 when it gives none).
  int64_t FrameIntervalMs() const;

 private:
  struct State;
  explicit MoviePictures(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace tallow
