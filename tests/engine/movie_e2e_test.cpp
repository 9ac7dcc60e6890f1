// Movies from the animation archives in whole runs of the headless engine:
// frames on screen at known virtual times, aborting by click and key, the
// doubled player, and damaged or missing entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"
#include "graphics/pixel_doubling.h"
#include "tests/engine/story_fixture.h"
#include "tests/graphics/jpeg_test_support.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Every movie entry is 160 by 120 unless a case passes another size, and full key frames are made
// at this size so that they fill the movie exactly.
constexpr int kW = 160;
constexpr int kH = 120;

// A picture with something in every block, so that a frame in the wrong
// place or a wrong frame shows.
Surface Pattern(int w, int h, int seed) {
  // Each pixel takes three bytes. The first two ramp with x and y and wrap past 255, and the third
  // alternates between two values over 16-pixel squares. The seed shifts all three, so at (0, 0)
  // seed 0 gives 0, 0, 40 and seed 1 gives 40, 90, 60.
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(x * 3 + seed * 40);
      p[1] = static_cast<uint8_t>(y * 2 + seed * 90);
      p[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 200 - seed * 30 : 40 + seed * 20);
    }
  }
  return s;
}

struct MovieFrame {
  AnimFrameType type;
  uint16_t x, y;
  std::vector<uint8_t> jpeg;
};

// Frames are copied into AnimFrameSource in order, and `period` is the time each frame lasts in
// ms; w and h are the movie's own size, which need not match the frames'.
std::vector<uint8_t> Entry(uint32_t period, const std::vector<MovieFrame>& frames, int w = kW, int h = kH) {
  std::vector<AnimFrameSource> sources;
  for (const MovieFrame& f : frames) sources.push_back({f.type, f.x, f.y, f.jpeg});
  return WriteAnimEntry(period, static_cast<uint32_t>(w), static_cast<uint32_t>(h), sources, {});
}

Surface Decode(const std::vector<uint8_t>& jpeg) {
  Surface s;
  std::string error;
  // A failed decode marks the test failed with the decoder's message but still returns the
  // surface, so later comparisons fail too instead of crashing.
  EXPECT_TRUE(DecodeJpegPicture(jpeg, s, &error)) << error;
  return s;
}

// Rows are copied without clipping, so `src` must fit inside `dst` at (x, y); the 3 * x offset
// assumes three bytes per pixel as in Pattern.
void Paste(const Surface& src, Surface& dst, int x, int y) {
  for (int row = 0; row < src.height; ++row) {
    std::copy_n(src.Row(row), src.Stride(), dst.Row(y + row) + 3 * x);
  }
}

// Whether `shot` holds `picture` at (x, y), byte for byte.
::testing::AssertionResult Shows(const Surface& shot, const Surface& picture, int x, int y) {
  for (int row = 0; row < picture.height; ++row) {
    // Only the picture's own rectangle is compared, and the first differing row is reported.
    if (!std::equal(picture.Row(row), picture.Row(row) + picture.Stride(), shot.Row(y + row) + 3 * x)) {
      return ::testing::AssertionFailure() << "row " << row << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

using RunResult = testing_support::LoopRun;

RunResult Play(StoryRun& run, uint32_t run_for, std::string_view input, const std::vector<uint32_t>& shots = {}) {
  // The screenshots come back in `result.shots` in the order of the virtual times in `shots`.
  return testing_support::PlayWithScreenshots(run, run_for, input, shots);
}

// Key, partial, partial, key at 200 ms a frame.
struct FourFrames {
  std::vector<uint8_t> key = test::EncodeJpeg(Pattern(kW, kH, 0));
  // The partial frames fit inside the 160 by 120 movie: part1 covers 16..64 by 24..56 and part2
  // covers 112..144 by 80..120, reaching the bottom edge exactly.
  std::vector<uint8_t> part1 = test::EncodeJpeg(Pattern(48, 32, 1));
  std::vector<uint8_t> part2 = test::EncodeJpeg(Pattern(32, 40, 2));
  std::vector<uint8_t> key2 = test::EncodeJpeg(Pattern(kW, kH, 3));
  std::vector<uint8_t> entry = Entry(200, {{AnimFrameType::kKey, 0, 0, key},
                                           {AnimFrameType::kPartial, 16, 24, part1},
                                           {AnimFrameType::kPartial, 112, 80, part2},
                                           {AnimFrameType::kKey, 0, 0, key2}});
};

TEST(MovieRun, KeyFrameAndLaterPartialFramesAtKnownTimes) {
  const FourFrames movie;
  // x and y are expressions.
  const std::string main = "!V001=100;V002=50\n*anim MOV,V001,V002-10,0\n!V003=7\n";
  StoryRun placed(main);
  placed.WriteArchive("qz_anim.tlw", {{"MOV", movie.entry}});
  // With 200 ms frames the shots at 100, 300 and 500 fall in the middle of frames 0, 1 and 2, and
  // 1100 is well past the 800 ms movie.
  const RunResult result = Play(placed, 1200, "", {100, 300, 500, 1100});
  ASSERT_EQ(result.shots.size(), 4u);
  Surface expected = Decode(movie.key);
  EXPECT_TRUE(Shows(result.shots[0], expected, 100, 40)) << "the key frame";
  // A partial frame is drawn over whatever the previous frames left, so `expected` builds up by
  // pasting into the same surface.
  Paste(Decode(movie.part1), expected, 16, 24);
  EXPECT_TRUE(Shows(result.shots[1], expected, 100, 40)) << "the first partial frame over it";
  Paste(Decode(movie.part2), expected, 112, 80);
  EXPECT_TRUE(Shows(result.shots[2], expected, 100, 40)) << "the second partial frame over both";
  EXPECT_TRUE(Shows(result.shots[3], Decode(movie.key2), 100, 40)) << "the movie ends on its last frame";
  EXPECT_EQ(placed.form->vars.V[3], 7) << "the story went on after the movie";
  EXPECT_FALSE(placed.form->gates.EffectRunning);
  EXPECT_EQ(placed.form->gates.PresentationBusy, 0);
  EXPECT_FALSE(placed.form->gates.MenusLocked);
  // S[36] stays 0 when a movie plays to its end; the abort test expects 1 after a click or Return.
  EXPECT_EQ(placed.form->vars.S[36], 0);
}

TEST(MovieRun, TheSecondArchiveIsSearchedToo) {
  const FourFrames movie;
  StoryRun run("*anim MOV,0,0,0\n!V003=7\n");
  // The first archive has no MOV, so only the second one can supply the frames that are shown.
  run.WriteArchive("qz_anim.tlw", {{"OTHER", movie.entry}});
  run.WriteArchive("qz_anim2.tlw", {{"MOV", movie.entry}});
  const RunResult result = Play(run, 400, "", {100});
  EXPECT_TRUE(Shows(result.shots[0], Decode(movie.key), 0, 0));
}

TEST(MovieRun, AClickOrReturnEndsAnAbortableMovieOnly) {
  // Twenty key frames at 100 ms: two seconds.
  std::vector<MovieFrame> frames;
  const std::vector<uint8_t> key = test::EncodeJpeg(Pattern(kW, kH, 0));
  const std::vector<uint8_t> last = test::EncodeJpeg(Pattern(kW, kH, 3));
  // Nineteen copies of one picture and a different last one: an abort is proven by the last
  // picture appearing at 700 ms, long before its turn at 1900 ms.
  for (int i = 0; i < 19; ++i) frames.push_back({AnimFrameType::kKey, 0, 0, key});
  frames.push_back({AnimFrameType::kKey, 0, 0, last});
  const std::vector<uint8_t> entry = Entry(100, frames);
  struct Case {
    const char* abortable;
    const char* input;
    bool ended;
  };
  const Case cases[] = {
      {"1", "500 click 400 300\n", true},
      {"1", "500 key Return\n", true},
      {"V009+1", "500 click 400 300\n", true},
      {"0", "500 click 400 300\n", false},
      {"0", "500 key Return\n", false},
      {"1", "", false},
  };
  for (const Case& c : cases) {
    StoryRun run(std::string("*anim MOV,0,0,") + c.abortable + "\n!V003=7\n");
    run.WriteArchive("qz_anim.tlw", {{"MOV", entry}});
    const RunResult result = Play(run, 800, c.input, {700});
    SCOPED_TRACE(std::string(c.abortable) + " / " + c.input);
    EXPECT_EQ(run.form->vars.V[3], c.ended ? 7 : 0) << "the story goes on only after the movie";
    EXPECT_EQ(run.form->vars.S[36], c.ended ? 1 : 0);
    if (c.ended) {
      EXPECT_TRUE(Shows(result.shots[0], Decode(last), 0, 0)) << "an aborted movie shows its last frame";
      EXPECT_FALSE(run.form->gates.EffectRunning);
      EXPECT_FALSE(run.form->gates.MenusLocked);
    } else {
      EXPECT_TRUE(Shows(result.shots[0], Decode(key), 0, 0)) << "the movie still plays";
    }
  }
}

// A movie of long frames, or with a damaged period, does not hold the run:
// it ends at the run time, and a close ends the movie and a second one the
// game, as after any effect.
TEST(MovieRun, AMovieOfLongFramesEndsAtTheRunTimeAndOnAClose) {
  const std::vector<uint8_t> key = test::EncodeJpeg(Pattern(kW, kH, 0));
  // A movie of `count` identical key frames, each lasting `period` ms.
  const auto movie = [&](uint32_t period, int count) {
    return Entry(period, std::vector<MovieFrame>(static_cast<size_t>(count), {AnimFrameType::kKey, 0, 0, key}));
  };
  const struct {
    const char* name;
    std::vector<uint8_t> entry;
    uint32_t run_for;
    const char* input;
  } cases[] = {
      {"30 frames of a second, to the run time", movie(1000, 30), 1500, ""},
      {"a period of 2^32 - 1 ms, to the run time", movie(0xFFFFFFFF, 3), 1500, ""},
      {"a period of 2^32 - 1 ms, to a close", movie(0xFFFFFFFF, 3), 100000, "500 close\n1000 close\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run("*anim MOV,0,0,0\n\\\n");
    run.WriteArchive("qz_anim.tlw", {{"MOV", c.entry}});
    Play(run, c.run_for, c.input);
    // 1600 leaves 100 ms above the 1500 ms run time, the later of the two bounds.
    EXPECT_LT(run.platform->TickCount(), 1600u) << "ended at the run time or by the second close";
  }
}

TEST(MovieRun, TheDoubledPlayerShowsTheSmoothDoubling) {
  const FourFrames movie;
  // The doubled player puts the 160 by 120 movie at 320 by 240 with its corner at (80, 60).
  StoryRun run("*animq MOV,80,60,0\n!V003=7\n");
  run.WriteArchive("qz_anim.tlw", {{"MOV", movie.entry}});
  const RunResult result = Play(run, 1200, "", {100, 300});
  Surface frame = Decode(movie.key);
  Surface doubled;
  SmoothDouble(frame, doubled);
  // Shot 0 falls inside the key frame and shot 1 inside the first partial frame, each compared
  // with the smooth doubling of the same composed picture.
  EXPECT_TRUE(Shows(result.shots[0], doubled, 80, 60));
  Paste(Decode(movie.part1), frame, 16, 24);
  SmoothDouble(frame, doubled);
  EXPECT_TRUE(Shows(result.shots[1], doubled, 80, 60));
  // Every byte set to 255 gives white. The strip covers the 60 rows above the movie across an
  // 800-pixel width.
  const Surface white_strip = [] {
    Surface s(800, 60);
    std::fill(s.pixels.begin(), s.pixels.end(), uint8_t{255});
    return s;
  }();
  EXPECT_TRUE(Shows(result.shots[0], white_strip, 0, 0)) << "the screen is white around the doubled movie";
  EXPECT_EQ(run.form->vars.V[3], 7);
}

TEST(MovieRun, MissingAndDamagedMoviesEndSafely) {
  const FourFrames movie;
  const std::vector<uint8_t> key = test::EncodeJpeg(Pattern(kW, kH, 0));
  std::vector<uint8_t> broken_jpeg = key;
  // Forty bytes keep only the start of the JPEG, so the frame cannot be decoded.
  broken_jpeg.resize(40);
  struct Case {
    const char* what;
    std::vector<uint8_t> entry;
    const char* warning;  // empty: nothing is said
  };
  std::vector<uint8_t> cut_entry = movie.entry;
  // Half of a valid entry, cut somewhere inside its frame data.
  cut_entry.resize(cut_entry.size() / 2);
  const Case cases[] = {
      {"in neither archive", {}, ""},
      {"a damaged JPEG", Entry(100, {{AnimFrameType::kKey, 0, 0, key}, {AnimFrameType::kPartial, 0, 0, broken_jpeg}}),
       "frame 1"},
      {"a partial frame outside the movie",
       Entry(100, {{AnimFrameType::kKey, 0, 0, key}, {AnimFrameType::kPartial, 150, 0, movie.part1}}), "outside"},
      {"a key frame larger than the movie", Entry(100, {{AnimFrameType::kKey, 0, 0, key}}, 100, 100), "outside"},
      {"an entry cut short", cut_entry, "movie MOV"},
      {"a side beyond the picture budget", Entry(100, {{AnimFrameType::kKey, 0, 0, key}}, 8000, 8000), "movie MOV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The movie is abortable here, yet with no input given the story must still go on by itself
    // after each failure.
    StoryRun run("*anim MOV,0,0,1\n!V003=7\n");
    run.WriteArchive("qz_anim.tlw", {{c.entry.empty() ? "OTHER" : "MOV", c.entry.empty() ? movie.entry : c.entry}});
    const RunResult result = Play(run, 600, "");
    EXPECT_EQ(run.form->vars.V[3], 7) << "the story went on";
    EXPECT_FALSE(run.form->gates.EffectRunning);
    EXPECT_EQ(run.form->gates.PresentationBusy, 0);
    EXPECT_FALSE(run.form->gates.MenusLocked);
    // When the expected warning is empty, the errors must not mention "movie" at all.
    if (*c.warning == 0) {
      EXPECT_EQ(result.errors.find("movie"), std::string::npos) << result.errors;
    } else {
      EXPECT_NE(result.errors.find(c.warning), std::string::npos) << result.errors;
    }
  }
}

}  // namespace
}  // namespace tallow
