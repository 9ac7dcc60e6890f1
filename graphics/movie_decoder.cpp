// A movie file as the player reads it: its pictures and its sound through the
// movie module's table (graphics/movie_module.h), which the caller provides.
#include "graphics/movie_decoder.h"

#include <array>

namespace tallow {
namespace {

// Room for the module's messages, which name a reason, not a path.
using Message = std::array<char, 256>;

}  // namespace

MovieDecoder::~MovieDecoder() { api_.close(movie_); }

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const TallowMovieApi& api, const std::string& path,
                                                 std::string& error) {
  Message message{};
  TallowMovie* movie = api.open(path.c_str(), message.data(), message.size());
  if (!movie) {
    error = message.data();
    return nullptr;
  }
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(api, movie));
}

bool MovieDecoder::NextFrame(Surface& frame, int64_t& time_ms, std::string& error) {
  if (frame.width != kScreenWidth || frame.height != kScreenHeight) frame.Resize(kScreenWidth, kScreenHeight);
  Message message{};
  const int got = api_.next_picture(movie_, frame.pixels.data(), &time_ms, message.data(), message.size());
  error = got < 0 ? message.data() : "";
  return got > 0;
}

int MovieDecoder::Width() const { return api_.width(movie_); }
int MovieDecoder::Height() const { return api_.height(movie_); }
int64_t MovieDecoder::FrameIntervalMs() const { return api_.frame_interval_ms(movie_); }

bool MovieDecoder::HasSound(std::string& error) const {
  Message message{};
  const bool has = api_.has_sound(movie_, message.data(), message.size()) != 0;
  error = message.data();
  return has;
}

size_t MovieDecoder::ReadSound(std::span<uint8_t> pcm) { return api_.read_sound(movie_, pcm.data(), pcm.size()); }

}  // namespace tallow
