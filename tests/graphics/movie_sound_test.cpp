// The movie module's sound decoder: the demo movie's track read as the
// player reads it, in pieces, gives the same sound whatever their size.
#include "graphics/movie/movie_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallow {
namespace {

const std::string kDemoMovie = std::string(TALLOW_SOURCE_DIR) + "/demo/movies/lighthouse.webm";

// The whole track, read `piece` bytes at a time until a read comes short.
std::vector<uint8_t> ReadAll(size_t piece) {
  std::string error;
  auto sound = MovieSound::Open(kDemoMovie, error);
  EXPECT_TRUE(sound) << error;
  std::vector<uint8_t> all;
  std::vector<uint8_t> chunk(piece);
  while (sound) {
    const size_t got = sound->Read(chunk);
    EXPECT_EQ(got % kMovieSoundFrameBytes, 0u) << "piece " << piece;
    all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < piece / kMovieSoundFrameBytes * kMovieSoundFrameBytes || got == 0) break;
  }
  if (sound) {
    EXPECT_EQ(sound->Read(chunk), 0u) << "the end stays the end";
  }
  return all;
}

TEST(MovieSound, TheDemoTrackInPiecesOfAnySize) {
  // A second at a time, as the player's ring reads it.
  const std::vector<uint8_t> whole = ReadAll(kMovieSoundRate * kMovieSoundFrameBytes);
  // Four seconds, resampled to 44.1 kHz stereo (the encoder's padding aside).
  const double ms = static_cast<double>(whole.size() / kMovieSoundFrameBytes) * 1000.0 / kMovieSoundRate;
  EXPECT_NEAR(ms, 4000.0, 60.0);
  const auto loud = std::count_if(whole.begin(), whole.end(), [](uint8_t b) { return b > 8 && b < 248; });
  EXPECT_GT(loud, static_cast<long>(whole.size() / 10)) << "the track decodes to near silence";
  // One frame, a part-frame size (whole frames only are written), and more
  // than the track: the same bytes.
  for (const size_t piece : {size_t{4}, size_t{4099}, whole.size() * 2}) {
    EXPECT_EQ(ReadAll(piece), whole) << "piece " << piece;
  }
}

}  // namespace
}  // namespace tallow
