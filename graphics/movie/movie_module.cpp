// The movie module's entry: the C table of graphics/movie_module.h over the
// FFmpeg picture and sound decoders. Only this symbol leaves the module.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "graphics/movie/movie_pictures.h"
#include "graphics/movie/movie_sound.h"
#include "graphics/movie_module.h"

static_assert(TALLOW_MOVIE_STAGE_WIDTH == tallow::kScreenWidth && TALLOW_MOVIE_STAGE_HEIGHT == tallow::kScreenHeight);
static_assert(TALLOW_MOVIE_SOUND_RATE == tallow::kMovieSoundRate);
static_assert(TALLOW_MOVIE_SOUND_CHANNELS == tallow::kMovieSoundChannels);
static_assert(TALLOW_MOVIE_SOUND_FRAME_BYTES == tallow::kMovieSoundFrameBytes);

struct TallowMovie {
  std::unique_ptr<tallow::MoviePictures> pictures;
  std::unique_ptr<tallow::MovieSound> sound;  ///< null: a silent movie, or one whose track cannot be decoded
  std::string sound_error;                    ///< why `sound` is null, when it is not silent
};

namespace {

// Copies `text` into the caller's buffer, cut to fit and NUL-terminated.
void Say(const std::string& text, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  const size_t n = std::min(text.size(), out_size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

TallowMovie* Open(const char* path, char* error, size_t error_size) {
  std::string why;
  auto movie = std::make_unique<TallowMovie>();
  movie->pictures = tallow::MoviePictures::Open(path, why);
  if (!movie->pictures) {
    Say(why, error, error_size);
    return nullptr;
  }
  movie->sound = tallow::MovieSound::Open(path, movie->sound_error);
  Say("", error, error_size);
  return movie.release();
}

void Close(TallowMovie* movie) { delete movie; }

int Width(const TallowMovie* movie) { return movie->pictures->Width(); }
int Height(const TallowMovie* movie) { return movie->pictures->Height(); }
int64_t FrameIntervalMs(const TallowMovie* movie) { return movie->pictures->FrameIntervalMs(); }

int NextPicture(TallowMovie* movie, uint8_t* stage, int64_t* time_ms, char* error, size_t error_size) {
  std::string why;
  const std::span<uint8_t, tallow::kMovieStageBytes> out(stage, tallow::kMovieStageBytes);
  const bool got = movie->pictures->Next(out, *time_ms, why);
  Say(why, error, error_size);
  if (got) return 1;
  return why.empty() ? 0 : -1;
}

int HasSound(const TallowMovie* movie, char* error, size_t error_size) {
  Say(movie->sound ? std::string() : movie->sound_error, error, error_size);
  return movie->sound ? 1 : 0;
}

size_t ReadSound(TallowMovie* movie, uint8_t* pcm, size_t size) {
  return movie->sound ? movie->sound->Read(std::span<uint8_t>(pcm, size)) : 0;
}

constexpr TallowMovieApi kApi = {
    TALLOW_MOVIE_ABI, Open, Close, Width, Height, FrameIntervalMs, NextPicture, HasSound, ReadSound,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallowMovieApi* tallow_movie_entry(void) { return &kApi; }
