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

/// Where a movie's bytes come from: an entry held in memory, or the
/// archive file, read a frame at a time so that a long movie costs one
/// frame of memory.
class MovieBytes {
 public:
  virtual ~MovieBytes() = default;
  /// `size` bytes from `offset` bytes into the entry; the span lives until
  /// the next call. Empty when they cannot be read.
  virtual std::span<const uint8_t> Read(uint64_t offset, uint64_t size) = 0;
};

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

class AnimPlayer {
 public:
  explicit AnimPlayer(FrameEffectContext& context) : context_(context) {}

  /// `anim` / `animq` "name,x,y,abortable" (x, y and abortable are
  /// expressions). A name in neither animation archive does nothing; a
  /// damaged entry or frame leaves a line on stderr and ends the movie.
  /// Blocks until the movie has ended, or until the host wants the program
  /// to end (FrameClock::HostQuit), which stops it at once.
  void Play(std::string_view argument, bool doubled);

  /// Plays an entry held in memory (one archive entry's bytes; a streamed
  /// sound track is read from the archive `archive_path`, where the entry
  /// starts at `entry_offset`). Returns false when the entry is refused
  /// before anything is shown.
  bool PlayEntry(const MovieRequest& request, std::span<const uint8_t> entry, const std::string& archive_path,
                 uint64_t entry_offset);

  /// The same for an entry of `entry_size` bytes read through `bytes`.
  bool PlayFrom(const MovieRequest& request, MovieBytes& bytes, uint64_t entry_size, const std::string& archive_path,
                uint64_t entry_offset);

 private:
  bool ReadHead(MovieBytes& bytes, uint64_t entry_size, std::string& error);
  bool CheckEntry(const MovieRequest& request, uint64_t entry_size, std::string& error) const;
  bool DrawFrame(MovieBytes& bytes, size_t index, std::string& error);
  void ShowFrame(const MovieRequest& request);
  bool RunFrames(const MovieRequest& request, MovieBytes& bytes);
  bool SleepWatching(uint32_t ms, bool abortable);
  void StartSound(MovieBytes& bytes, const std::string& archive_path, uint64_t entry_offset);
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
