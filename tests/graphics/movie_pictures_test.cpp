// The movie module's picture decoder: the demo's movie frame by frame
// (times, placement in the stage, the frame counter drawn into it), and
// files that are missing, damaged, cut short or not movies at all (their
// sound too).
#include "graphics/movie/movie_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/movie/movie_sound.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;
using test_support::WriteText;

const std::string kDemoMovie = std::string(TALLOW_SOURCE_DIR) + "/demo/movies/lighthouse.webm";

// The demo movie: 480 x 270 at 25 pictures a second, 100 pictures; a bar
// along its bottom 6 rows lights columns 0 .. 4i+3 in picture i.
constexpr int kDemoPictures = 100;
constexpr int kDemoIntervalMs = 40;

int Brightness(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return (p[0] + p[1] + p[2]) / 3;
}

bool RowIsBlack(const Surface& s, int y) {
  const uint8_t* row = s.Row(y);
  return std::all_of(row, row + s.Stride(), [](uint8_t v) { return v == 0; });
}

// The picture's counter as the stage shows it: where the lit bar ends
// (the picture is scaled by 5/3 into rows 75..524).
void ExpectCounter(const Surface& frame, int picture) {
  constexpr int kBarRow = 520;
  const int edge = (4 * picture + 4) * 5 / 3;  // first unlit stage column
  EXPECT_GT(Brightness(frame, std::max(0, edge - 8), kBarRow), 150) << "picture " << picture;
  if (edge + 8 < kScreenWidth) {
    EXPECT_LT(Brightness(frame, edge + 8, kBarRow), 90) << "picture " << picture;
  }
}

TEST(MovieFrameRect, KeepsTheAspectAndCentres) {
  struct Case {
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {480, 270, {0, 75, 800, 525}},   // wide: bars above and below
      {800, 600, {0, 0, 800, 600}},    // the stage itself
      {320, 240, {0, 0, 800, 600}},    // 4:3 scaled up
      {600, 800, {175, 0, 625, 600}},  // tall: bars left and right
      {1, 1, {100, 0, 700, 600}},
      {4000, 1, {0, 299, 800, 300}},   // never thinner than a row
      {0, 10, {}},
      {10, -1, {}},
  };
  for (const Case& c : cases) {
    const Rect r = MovieFrameRect(c.w, c.h);
    EXPECT_EQ(r.left, c.expected.left) << c.w << " x " << c.h;
    EXPECT_EQ(r.top, c.expected.top) << c.w << " x " << c.h;
    EXPECT_EQ(r.right, c.expected.right) << c.w << " x " << c.h;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.w << " x " << c.h;
  }
}

// The stage a picture is decoded into, as a surface to look at.
struct Stage {
  Surface frame{kScreenWidth, kScreenHeight};
  std::span<uint8_t, kMovieStageBytes> Bytes() {
    return std::span<uint8_t, kMovieStageBytes>(frame.pixels.data(), kMovieStageBytes);
  }
};

TEST(MoviePictures, TheDemoMoviePictureByPicture) {
  std::string error;
  auto decoder = MoviePictures::Open(kDemoMovie, error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->Width(), 480);
  EXPECT_EQ(decoder->Height(), 270);
  EXPECT_EQ(decoder->FrameIntervalMs(), kDemoIntervalMs);
  Stage stage;
  const Surface& frame = stage.frame;
  int64_t time = -1;
  int count = 0;
  while (decoder->Next(stage.Bytes(), time, error)) {
    EXPECT_EQ(time, int64_t{count} * kDemoIntervalMs);
    if (count % 33 == 0 || count == kDemoPictures - 1) {
      SCOPED_TRACE("picture " + std::to_string(count));
      for (const int y : {0, 74, 525, 599}) EXPECT_TRUE(RowIsBlack(frame, y)) << "row " << y;
      EXPECT_FALSE(RowIsBlack(frame, 300));
      ExpectCounter(frame, count);
    }
    ++count;
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(count, kDemoPictures);
  // The end stays the end.
  EXPECT_FALSE(decoder->Next(stage.Bytes(), time, error));
}

// Files that are not movies, or that only pretend to point at other
// files, are refused with a reason and never crash.
TEST(MoviePictures, RefusesWhatIsNoMovie) {
  TempFolder folder;
  const std::vector<uint8_t> demo = ReadBytes(kDemoMovie);
  ASSERT_GT(demo.size(), 10000u);
  WriteBytes(folder / "empty.webm", {});
  WriteBytes(folder / "noise.webm", std::vector<uint8_t>(5000, 0x5A));
  WriteText(folder / "text.webm", "これは動画ではありません\n");
  WriteText(folder / "list.ffconcat", "ffconcat version 1.0\nfile '" + kDemoMovie + "'\n");
  WriteText(folder / "list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n" + kDemoMovie + "\n#EXT-X-ENDLIST\n");
  WriteBytes(folder / "head.webm", std::vector<uint8_t>(demo.begin(), demo.begin() + 40));
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {folder / "missing.webm", "cannot be opened"},
      {folder.path(), "cannot be opened"},  // a folder
      {folder / "empty.webm", "cannot be opened"},
      {folder / "noise.webm", "cannot be opened"},
      {folder / "text.webm", "cannot be opened"},
      // Lists naming other files: their formats are not movie containers.
      {folder / "list.ffconcat", "cannot be opened"},
      {folder / "list.m3u8", "cannot be opened"},
      // A name that reads as an address is still only a file name.
      {"https://example.invalid/movie.webm", "cannot be opened"},
      {folder / "head.webm", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto decoder = MoviePictures::Open(c.path, error);
    if (decoder) {
      // Only the cut header may open; it must then end at once.
      Stage stage;
      int64_t time = 0;
      EXPECT_FALSE(decoder->Next(stage.Bytes(), time, error)) << c.path;
      continue;
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    EXPECT_FALSE(MovieSound::Open(c.path, error)) << c.path;
    EXPECT_NE(error, "") << c.path << ": the sound of what is no movie is refused with a reason";
  }
}

// A movie cut short or with damaged bytes plays what it can and ends.
TEST(MoviePictures, DamagedMoviesEndWithoutCrashing) {
  TempFolder folder;
  const std::vector<uint8_t> demo = ReadBytes(kDemoMovie);
  std::vector<uint8_t> cut(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 3));
  std::vector<uint8_t> flipped = demo;
  for (size_t i = 4096; i < flipped.size(); i += 97) flipped[i] ^= 0xA5;
  std::vector<uint8_t> zeroed = demo;
  std::fill(zeroed.begin() + 20000, zeroed.begin() + 60000, uint8_t{0});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int min_pictures;
  };
  const Case cases[] = {
      {"cut.webm", cut, 10},
      {"flipped.webm", flipped, 0},
      {"zeroed.webm", zeroed, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder / c.name, c.bytes);
    std::string error;
    auto decoder = MoviePictures::Open(folder / c.name, error);
    if (!decoder) {
      EXPECT_EQ(c.min_pictures, 0) << error;
      continue;
    }
    Stage stage;
    int64_t time = 0, last = 0;
    int count = 0;
    while (count <= kDemoPictures && decoder->Next(stage.Bytes(), time, error)) {
      EXPECT_GE(time, last);
      last = time;
      ++count;
    }
    EXPECT_LE(count, kDemoPictures);
    EXPECT_GE(count, c.min_pictures) << error;
    // The sound reads to an end too, in whole frames.
    auto sound = MovieSound::Open(folder / c.name, error);
    std::vector<uint8_t> chunk(kMovieSoundRate * kMovieSoundFrameBytes);
    size_t total = 0;
    for (size_t got = chunk.size(); sound && got == chunk.size() && total < 10 * chunk.size(); total += got) {
      got = sound->Read(chunk);
      EXPECT_EQ(got % kMovieSoundFrameBytes, 0u);
    }
    EXPECT_LT(total, 10 * chunk.size()) << "damage never makes the track longer than the demo's";
  }
}

}  // namespace
}  // namespace tallow
