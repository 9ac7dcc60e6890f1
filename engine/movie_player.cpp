// The `movie` command's player: a movie file shown in place of the picture
// with its sound, ended by the timer once it has played out or by a click.
#include "engine/movie_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {
namespace {

// The pause between taking the movie down and closing the player.
constexpr uint32_t kEndingPauseMs = 50;

// The script's name as the path of a file of the game folder, or nothing
// (reported with the script line). The path is only ever opened as that one
// file (MovieDecoder::Open).
std::optional<std::filesystem::path> MoviePath(TForm1& form, std::string_view name) {
  std::string error;
  if (std::optional<std::string> path = form.GameFolderFile(name, error)) return std::filesystem::path(*path);
  form.ReportScriptError("movie \"" + SjisToUtf8(name) + "\": " + error + "; it is not played");
  return std::nullopt;
}

}  // namespace

bool MoviePlayer::Start(std::string_view name) {
  if (name.empty() || showing_) return false;
  const std::optional<std::filesystem::path> movie = MoviePath(form_, name);
  if (!movie) return false;
  if (!OpenDecoder(movie->string())) return false;
  start_tick_ = form_.platform.TickCount();
  countdown_ = kMovieCountdownStart;
  showing_ = true;
  form_.gates.PresentationBusy = 1;
  form_.gates.MenusLocked = true;
  form_.UpdateMenus();
  // The black stage first, so that a movie whose first picture comes late
  // does not open on the story's picture.
  Repaint();
  FrameStep();
  return true;
}

bool MoviePlayer::OpenDecoder(const std::string& path) {
  const TallowMovieApi* api = module_.Api();
  if (!api) {
    if (!module_missing_said_) std::fprintf(stderr, "tallow: movies cannot play: %s\n", module_.Error().c_str());
    module_missing_said_ = true;
    return false;
  }
  std::string error;
  std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(*api, path, error);
  Surface first;
  int64_t first_time = 0;
  const bool got_first = decoder && decoder->NextFrame(first, first_time, error);
  if (!got_first) {
    if (decoder && error.empty()) error = "it holds no picture";
    std::fprintf(stderr, "tallow: movie %s: %s; it is not played\n", path.c_str(), error.c_str());
    return false;
  }
  file_ = path;
  decoder_ = std::move(decoder);
  next_ = std::move(first);
  next_time_ = first_time;
  next_ready_ = true;
  shown_.Resize(kScreenWidth, kScreenHeight);
  pictures_end_ = 0;
  if (!decoder_->HasSound(error)) {
    if (!error.empty()) {
      std::fprintf(stderr, "tallow: movie %s: its sound: %s; it plays silent\n", path.c_str(), error.c_str());
    }
    return true;
  }
  // The track is decoded as it plays, a few seconds ahead of the clock.
  form_.sound.StartMovieSound(PcmFormat{kMovieSoundRate, kMovieSoundChannels, 16},
                              [this](std::span<uint8_t> pcm) { return decoder_->ReadSound(pcm); });
  return true;
}

int64_t MoviePlayer::Elapsed() const {
  return static_cast<int64_t>(static_cast<uint32_t>(form_.platform.TickCount() - start_tick_));
}

void MoviePlayer::DecodeNext() {
  std::string error;
  next_ready_ = decoder_->NextFrame(next_, next_time_, error);
  if (!next_ready_ && !error.empty()) {
    std::fprintf(stderr, "tallow: movie %s: %s; its pictures end here\n", file_.c_str(), error.c_str());
  }
}

void MoviePlayer::FrameStep() {
  if (!showing_ || !decoder_) return;
  form_.sound.PumpMovieSound();
  const int64_t now = Elapsed();
  bool changed = false;
  while (next_ready_ && next_time_ <= now) {
    std::swap(shown_, next_);
    pictures_end_ = next_time_ + decoder_->FrameIntervalMs();
    changed = true;
    DecodeNext();
  }
  if (changed) Repaint();
}

void MoviePlayer::Repaint() {
  if (showing_ && shown_.width != 0) form_.platform.CopyToWindow(shown_, shown_.Bounds(), 0, 0);
}

bool MoviePlayer::Playing() const {
  if (!decoder_) return false;
  return next_ready_ || Elapsed() < std::max(pictures_end_, form_.sound.MovieSoundEndMs());
}

bool MoviePlayer::Tick() {
  if (countdown_ == 0) return false;
  if (countdown_ > 1) {
    --countdown_;
  } else if (!Playing()) {
    Panel2Click();
  }
  return true;
}

void MoviePlayer::Panel2Click() {
  if (countdown_ != 1) return;
  // The panel goes and the picture is back.
  showing_ = false;
  form_.frame_loop.PBPaint();
  const bool full_screen = form_.screen_mode.FullScreenActive;
  if (full_screen) form_.screen_mode.LeaveFullScreen();
  form_.platform.Sleep(kEndingPauseMs);
  // Stopping is immediate here: the player no longer plays once closed.
  Close();
  countdown_ = 0;
  form_.gates.PresentationBusy = 0;
  form_.gates.MenusLocked = false;
  form_.UpdateMenus();
  if (full_screen) form_.screen_mode.EnterScreenMode();
}

void MoviePlayer::Abandon() {
  Close();
  countdown_ = 0;
  showing_ = false;
}

void MoviePlayer::Close() {
  form_.sound.StopMovieSound();
  decoder_.reset();
  next_ready_ = false;
  shown_ = Surface();
  next_ = Surface();
  file_.clear();
}

}  // namespace tallow
