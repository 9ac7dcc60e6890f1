// The `movie` command's player: a movie file shown in place of the picture
// with its sound, ended by the timer once it has played out or by a click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/movie_decoder.h"
#include "graphics/surface.h"
#include "platform/movie_module_loader.h"

namespace tallow {

class TForm1;

/// The countdown the `movie` command starts, in 55 ms timer ticks: the
/// movie cannot be clicked away, nor end by itself, before it reaches 1.
inline constexpr int kMovieCountdownStart = 20;

class MoviePlayer {
 public:
  /// The movie module is looked for in `module_dirs` (empty: where the
  /// player looks by default) when the first movie plays.
  MoviePlayer(TForm1& form, std::vector<std::string> module_dirs) : form_(form), module_(std::move(module_dirs)) {}

  /// `movie` name: `name` (Shift-JIS) names a file of the game folder. A
  /// name that leads out of the folder, a missing file and anything but a
  /// regular file do nothing but a warning naming the script line; a file
  /// that cannot be opened or decoded does nothing but a warning on
  /// standard error. Otherwise the movie takes the place of the picture:
  /// its first picture is shown, its sound starts in the movie slot, the
  /// countdown is set to kMovieCountdownStart, and PresentationBusy and
  /// MenusLocked hold the story and the menus until it ends. Returns
  /// whether the movie is up.
  bool Start(std::string_view name);

  /// Once every frame-loop pass: shows the latest picture whose time has
  /// come on the platform's clock (pictures whose time has passed unseen
  /// are skipped).
  void FrameStep();

  /// The timer's movie step, on every 55 ms tick. While the countdown runs
  /// (non-zero) it is counted down to 1; at 1 a movie that no longer plays
  /// is ended as a click ends it. Returns true while a countdown ran, so
  /// that the rest of the tick is passed over.
  bool Tick();

  /// A click on the movie: only once the countdown has reached 1. The
  /// picture comes back, full screen is left for the ending and entered
  /// again, the player stops and closes, and the story and the menus go on.
  void Panel2Click();

  /// Drops the movie at once, without the ending's pause: the sound stops,
  /// the player closes and the countdown is cleared. The caller puts the
  /// story's flags back (the restart of the game starts them afresh).
  void Abandon();

  /// Whether the movie's panel covers the picture (from the start until
  /// Panel2Click).
  bool Showing() const { return showing_; }
  /// Whether the player still plays: pictures or sound remain at the
  /// platform's clock.
  bool Playing() const;
  /// The countdown in timer ticks; 0 when no movie is on.
  int Countdown() const { return countdown_; }
  /// The tick count at which the movie started (its time 0).
  uint32_t StartTick() const { return start_tick_; }
  /// Paints the picture on show to the window again (the window's repaint
  /// while the movie covers the picture).
  void Repaint();

 private:
  /// Milliseconds since the start on the platform's clock.
  int64_t Elapsed() const;
  /// Opens the movie at `path` through the movie module, decodes its first
  /// picture into next_ and starts its sound. False, with a line on
  /// standard error, for a file that does not open or holds no picture;
  /// without the module, the line comes once for the run.
  bool OpenDecoder(const std::string& path);
  /// Decodes the next picture into next_; at the end, or on a decoding
  /// error (reported once), the pictures are over.
  void DecodeNext();
  /// Stops the sound and frees the decoder and the pictures.
  void Close();

  TForm1& form_;
  MovieModuleLoader module_;
  bool module_missing_said_ = false;
  std::string file_;
  std::unique_ptr<MovieDecoder> decoder_;
  Surface shown_;
  Surface next_;
  int64_t next_time_ = 0;
  bool next_ready_ = false;
  /// When the last picture leaves the screen, in ms from the start.
  int64_t pictures_end_ = 0;
  uint32_t start_tick_ = 0;
  int countdown_ = 0;
  bool showing_ = false;
};

}  // namespace tallow
