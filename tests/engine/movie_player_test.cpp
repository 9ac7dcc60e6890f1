// The `movie` command on the headless engine: pictures at known virtual
// times equal the decoder's own, the countdown holds the clicks back, the
// movie ends by itself or by a click, and the story goes on afterwards.
#include "engine/movie_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/tform1.h"
#include "graphics/movie_decoder.h"
#include "platform/movie_module_loader.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

const std::string kDemoMovie = std::string(TALLOW_SOURCE_DIR) + "/demo/movies/lighthouse.webm";
constexpr int kIntervalMs = 40;

// The story: the movie, then V001 set and a line of text.
constexpr const char* kStory = "*movie lighthouse.webm\n!V001=1\n後の文。\n\\\n";

void AddMovie(StoryRun& run) { std::filesystem::copy_file(kDemoMovie, run.Game() + "/lighthouse.webm"); }

// The application loop (as RunLoop runs it) up to virtual time `ms`.
void RunUntil(StoryRun& run, uint32_t ms) {
  while (run.platform->TickCount() < ms && !run.form->Closed()) {
    run.platform->ProcessMessages();
    run.form->AppIdle();
  }
}

// Runs the first passes until the movie is up; returns its start tick.
uint32_t StartMovie(StoryRun& run) {
  run.FirstPass();
  for (int pass = 0; pass < 10 && !run.form->movie.Showing(); ++pass) {
    run.platform->ProcessMessages();
    run.form->AppIdle();
  }
  EXPECT_TRUE(run.form->movie.Showing());
  return run.form->movie.StartTick();
}

// The decoder's own picture number `n`, through the module the player opens.
Surface DecodedPicture(int n) {
  MovieModuleLoader module({std::string(TALLOW_BINARY_DIR) + "/apps"});
  const TallowMovieApi* api = module.Api();
  EXPECT_TRUE(api) << module.Error();
  if (!api) return Surface();
  std::string error;
  auto decoder = MovieDecoder::Open(*api, kDemoMovie, error);
  EXPECT_TRUE(decoder) << error;
  Surface frame;
  int64_t time = 0;
  for (int i = 0; decoder && i <= n; ++i) EXPECT_TRUE(decoder->NextFrame(frame, time, error)) << error;
  return frame;
}

int MaxDifference(const Surface& a, const Surface& b) {
  if (a.pixels.size() != b.pixels.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
  return most;
}

TEST(MoviePlayer, PicturesFollowTheVirtualClock) {
  StoryRun run(kStory);
    AddMovie(run);
  const uint32_t start = StartMovie(run);
  for (const int n : {0, 1, 31, 62, 99}) {
    SCOPED_TRACE("picture " + std::to_string(n));
    // Passes come every 20 ms from the start: this one is in picture n's time.
    RunUntil(run, start + n * kIntervalMs + 25);
    ASSERT_TRUE(run.form->movie.Showing());
    EXPECT_LE(MaxDifference(run.platform->window(), DecodedPicture(n)), 2);
    // The story and the menus wait meanwhile.
    EXPECT_NE(run.form->gates.PresentationBusy, 0);
    EXPECT_TRUE(run.form->gates.MenusLocked);
    EXPECT_EQ(run.form->vars.V[1], 0);
  }
}

TEST(MoviePlayer, TheCountdownThenTheEndByItself) {
  StoryRun run(kStory);
    AddMovie(run);
  const uint32_t start = StartMovie(run);
  EXPECT_EQ(run.form->movie.Countdown(), kMovieCountdownStart);
  EXPECT_EQ(run.form->sound.SlotName(kMovieSoundSlot), "movie");
  EXPECT_TRUE(run.form->sound.SlotPlaying(kMovieSoundSlot));
  // 19 ticks bring it to 1, where it stays while the movie plays.
  RunUntil(run, start + 19 * 55 + 56);
  EXPECT_EQ(run.form->movie.Countdown(), 1);
  RunUntil(run, start + 3900);
  EXPECT_TRUE(run.form->movie.Showing());
  EXPECT_TRUE(run.form->movie.Playing());
  // Four seconds of pictures and sound; the next tick after that ends it.
  RunUntil(run, start + 4300);
  EXPECT_FALSE(run.form->movie.Showing());
  EXPECT_EQ(run.form->movie.Countdown(), 0);
  EXPECT_EQ(run.form->gates.PresentationBusy, 0);
  EXPECT_FALSE(run.form->gates.MenusLocked);
  EXPECT_EQ(run.form->sound.SlotName(kMovieSoundSlot), "");
  EXPECT_EQ(run.form->vars.V[1], 1);
}

TEST(MoviePlayer, OnlyALeftClickAfterTheCountdownEndsIt) {
  struct Case {
    uint32_t at;   // ms after the start
    char input;    // 'L' left click, 'R' right click, else a typed key
    bool ends;
  };
  const Case cases[] = {
      {500, 'L', false},   // the countdown still runs
      {1200, 'R', false},
      {1200, 'z', false},  // keys do not reach the movie
      {1200, 'L', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + " ms, " + c.input);
    StoryRun run(kStory);
    AddMovie(run);
    const uint32_t start = StartMovie(run);
    RunUntil(run, start + c.at);
    if (c.input == 'L' || c.input == 'R') {
      const MouseButton button = c.input == 'L' ? MouseButton::Left : MouseButton::Right;
      run.form->PBMouseDown(button, 400, 300);
      run.form->PBMouseUp(button, 400, 300);
    } else {
      run.form->FormKeyPress(c.input);
    }
    EXPECT_EQ(run.form->movie.Showing(), !c.ends);
    RunUntil(run, start + c.at + 300);
    EXPECT_EQ(run.form->gates.PresentationBusy == 0, c.ends);
    EXPECT_EQ(run.form->vars.V[1], c.ends ? 1 : 0);
    if (c.ends) EXPECT_FALSE(run.form->sound.SlotPlaying(kMovieSoundSlot));
  }
}

// While skipping, a movie past a read mark the player has seen is passed
// over and skipping goes on; a new movie (the mark stops the skip) and any
// movie without skipping play.
TEST(MoviePlayer, SkippingPassesOverAMovieAlreadySeen) {
  const struct {
    bool seen;
    bool skipping;
    bool shown;
  } cases[] = {{true, true, false}, {false, true, true}, {true, false, true}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.seen ? "seen" : "new") + (c.skipping ? ", skipping" : ""));
    StoryRun run("*mark 7\n*movie lighthouse.webm\n!V001=1\n\\\n");
    AddMovie(run);
    run.FirstPass();
    if (c.seen) run.form->play.ReadMarks.Set(7);
    run.form->interpreter.state.SkipState = c.skipping ? 1 : 0;
    RunUntil(run, run.platform->TickCount() + 300);
    EXPECT_EQ(run.form->movie.Showing(), c.shown);
    EXPECT_EQ(run.form->vars.V[1], c.shown ? 0 : 1);
    if (!c.shown) EXPECT_EQ(run.form->interpreter.state.SkipState, 1) << "skipping goes on";
  }
}

// Names as games written for Windows give them: folders after "\", and a
// Shift-JIS name whose second byte is 0x5C (表 is 0x95 0x5C).
TEST(MoviePlayer, WindowsFolderSeparatorsName) {
  for (const auto& [line, file] : std::vector<std::pair<std::string, std::string>>{
           {"*movie movies\\lighthouse.webm", "movies/lighthouse.webm"},
           {"*movie 表.webm", "表.webm"},
       }) {
    StoryRun run(line + "\n!V001=1\n");
    std::filesystem::create_directories(run.Game() + "/movies");
    std::filesystem::copy_file(kDemoMovie, run.Game() + "/" + file);
    StartMovie(run);
    EXPECT_TRUE(run.form->movie.Showing()) << line;
  }
}

// A movie is a file of the game folder: names that lead out of it, and
// whatever is not a regular file, are refused with a warning that names the
// script line, and the story goes on. Each of the files outside is a movie
// that would play.
TEST(MoviePlayer, NamesOutsideTheGameFolderAndWhatIsNoMovieFileAreRefused) {
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {kDemoMovie, "not a file of the game folder"},
      {"../outside/x.webm", "not a file of the game folder"},
      {"..\\..\\..\\..\\..\\etc\\passwd", "not a file of the game folder"},
      {"missing.webm", "no such file"},
      {"fifo.webm", "not a regular file"},
      {"folder.webm", "not a regular file"},
      {"zero.webm", "a link leads out of the game folder"},
      {"outside.webm", "a link leads out of the game folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run("*movie " + c.name + "\n!V001=1\n");
    const std::filesystem::path game = run.Game();
    std::filesystem::create_directories(game.parent_path() / "outside");
    std::filesystem::copy_file(kDemoMovie, game.parent_path() / "outside/x.webm");
    ASSERT_EQ(mkfifo((game / "fifo.webm").c_str(), 0600), 0);
    std::filesystem::create_directories(game / "folder.webm");
    std::filesystem::create_symlink("/dev/zero", game / "zero.webm");
    std::filesystem::create_symlink(game.parent_path() / "outside/x.webm", game / "outside.webm");
    testing::internal::CaptureStderr();
    run.FirstPass();
    RunUntil(run, 500);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.form->movie.Showing());
    EXPECT_EQ(run.form->vars.V[1], 1) << "the story goes on";
    const std::string line = "(script main, line at byte 0): *movie ";
    EXPECT_NE(warnings.find(c.reason), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(line), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find(line), warnings.rfind(line)) << "one warning: " << warnings;
  }
}

TEST(MoviePlayer, FullScreenIsLeftAndTakenAgainForTheEnding) {
  StoryRun run(kStory);
    AddMovie(run);
  run.SetSetting("SMode", 1);
  const uint32_t start = StartMovie(run);
  ASSERT_TRUE(run.platform->full_screen());
  RunUntil(run, start + 1200);
  run.form->PBMouseDown(MouseButton::Left, 10, 10);
  EXPECT_FALSE(run.form->movie.Showing());
  EXPECT_TRUE(run.platform->full_screen());
  EXPECT_TRUE(run.form->screen_mode.FullScreenActive);
}

}  // namespace
}  // namespace tallow
