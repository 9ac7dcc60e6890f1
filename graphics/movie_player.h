// The movie player of `anim` and `animq`: JPEG frames from the animation
// archives, shown at their times with frame skipping, and their sound.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/anim_entry.h"
#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

/// The arguments of a movie command, evaluated.
struct MovieRequest {
  std::string name;
  int32_t x = 0;          ///< where the frame's top-left corner is shown
  int32_t y = 0;
  bool abortable = false; ///< a click ends the movie (and sets S036 = 1)
  bool doubled = false;   ///< `animq`: each frame smoothly doubled
};

/// The sound tracks at or below this size are read into memory and played
/// once; larger ones stream from the archive file.
inline constexpr uint32_t kMovieSoundMemoryMax = 3999999;

/// S036: set to 1 when a click ended an abortable movie.
inline constexpr int kMovieAbortedVar = 36;

class MoviePlayer {
 public:
  explicit MoviePlayer(FrameEffectContext& context) : context_(context) {}

  /// `anim` / `animq` "name,x,y,abortable" (x, y and abortable are
  /// expressions). A name in neither animation archive does nothing; a
  /// damaged entry or frame leaves a line on stderr and ends the movie.
  /// Blocks until the movie has ended.
  void Play(std::string_view argument, bool doubled);

  /// Plays an entry already read (the bytes of one archive entry, found in
  /// the archive `archive_path` at `entry_offset`, for a streamed sound
  /// track). Returns false when the entry is refused before anything is
  /// shown.
  bool PlayEntry(const MovieRequest& request, std::span<const uint8_t> entry, const std::string& archive_path,
                 uint64_t entry_offset);

 private:
  bool CheckEntry(const MovieRequest& request, std::span<const uint8_t> entry, std::string& error) const;
  bool DrawFrame(std::span<const uint8_t> entry, size_t index, std::string& error);
  void ShowFrame(const MovieRequest& request);
  bool RunFrames(const MovieRequest& request, std::span<const uint8_t> entry);
  bool SleepWatching(uint32_t ms, bool abortable);
  void StartSound(std::span<const uint8_t> entry, const std::string& archive_path, uint64_t entry_offset);
  void StopSound();

  FrameEffectContext& context_;
  AnimEntry anim_;
  Surface frame_;     ///< W x H: the movie's picture
  Surface decoded_;   ///< one decoded JPEG
  Surface doubled_;   ///< 2W x 2H for the doubled player
  bool sound_streamed_ = false;
  bool sound_started_ = false;
  bool last_current_ = false;  ///< the last frame's picture is on screen
};

}  // namespace tallow
