// The movie player against a virtual clock and recording hooks: the sound
// track's two paths, the menus and flags around a movie, lag counting with
// slow frames, and the window closing during an unabortable movie.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/anim_entry.h"
#include "graphics/frame_clock.h"
#include "graphics/frame_effects.h"
#include "graphics/anim_player.h"
#include "graphics/scene.h"
#include "graphics/transitions.h"
#include "jpeg_test_support.h"

namespace tallow {
namespace {

// A virtual clock: Sleep moves time on; each shown frame costs `show_ms`;
// `on_pump` runs at every ProcessMessages (input arriving).
class VirtualClock final : public FrameClock {
 public:
  // Time moves only through Sleep and CopyToWindow, so the player's timing can be checked to the
  // millisecond.
  uint32_t TickCount() override { return now; }
  void Sleep(uint32_t ms) override { now += ms; }
  // Advances no time; on_pump lets a test change flags once the virtual clock reaches a given
  // moment.
  void ProcessMessages() override {
    if (on_pump) on_pump(now);
  }
  // Stays false by default because quit_at starts at UINT32_MAX.
  bool HostQuit() override { return now >= quit_at; }
  void CopyToWindow(const Surface& picture, Rect, int x, int y) override {
    // Records when and where a picture was shown, then charges show_ms to model slow drawing; an
    // empty picture records 0.
    shows.push_back({now, picture.pixels.empty() ? uint8_t{0} : picture.pixels[0], x, y});
    now += show_ms;
  }

  struct Show {
    uint32_t at;
    uint8_t first_byte;  ///< tells the frames apart
    int x, y;
  };
  uint32_t now = 1000;
  uint32_t quit_at = UINT32_MAX;  ///< from then on the host wants the program to end
  uint32_t show_ms = 0;
  std::vector<Show> shows;
  std::function<void(uint32_t)> on_pump;
};

Surface Flat(int w, int h, uint8_t level) {
  Surface s(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), level);
  return s;
}

// Members are initialised in declaration order, so the clock, variables, surfaces, flags and
// `calls` must come before the transitions, scene, context and player that take them by reference
// or, through Hooks, capture this.
struct Rig {
  VirtualClock clock;
  Variables vars;
  SurfaceSet surfaces;
  PresentationFlags flags;
  ArchiveSet archives;
  GameDefinition definition;
  ScriptStore scripts;
  Transitions transitions{clock, surfaces, vars, flags, nullptr};
  Scene scene{vars, surfaces, archives, definition, transitions, flags};
  FramePacer pacer{clock};
  std::vector<std::string> calls;
  FrameEffectContext context{scene, surfaces, clock, pacer, archives, scripts, definition, vars, flags, Hooks()};
  AnimPlayer player{context};

  // Every hook appends a string to `calls`, so each test can compare the exact order of menu
  // locking and sound calls.
  FrameEffectHooks Hooks() {
    FrameEffectHooks h;
    h.lock_menus = [this](bool locked) {
      calls.push_back(locked ? "lock" : "unlock");
      EXPECT_EQ(flags.EffectRunning, locked) << "the flags are set while the menus are locked";
    };
    h.play_movie_sound = [this](std::span<const uint8_t> track) {
      calls.push_back("play " + std::to_string(track.size()) + " " + std::to_string(track.empty() ? 0 : track[0]));
    };
    h.stream_movie_sound = [this](const std::string& path, uint64_t offset, uint64_t size) {
      calls.push_back("stream " + path + " " + std::to_string(offset) + " " + std::to_string(size));
    };
    h.stop_movie_sound = [this](bool streamed) { calls.push_back(streamed ? "stop stream" : "stop track"); };
    return h;
  }
};

// `count` key frames of 16 x 8 whose grey level is their index x 10.
std::vector<uint8_t> KeyMovie(int count, uint32_t period, std::span<const uint8_t> sound = {}) {
  // Frame i is filled with grey level i x 10, so tests recover a shown frame's index as first_byte
  // / 10.
  std::vector<std::vector<uint8_t>> jpegs;
  for (int i = 0; i < count; ++i) jpegs.push_back(test::EncodeJpeg(Flat(16, 8, static_cast<uint8_t>(i * 10))));
  std::vector<AnimFrameSource> frames;
  for (const auto& j : jpegs) frames.push_back({AnimFrameType::kKey, 0, 0, j});
  return WriteAnimEntry(period, 16, 8, frames, sound);
}

TEST(AnimPlayer, ATrackUpToTheLimitPlaysFromMemoryALargerOneStreams) {
  struct Case {
    size_t sound_bytes;
    std::vector<std::string> calls;
  };
  const std::vector<uint8_t> small(1000, 7);
  const std::vector<uint8_t> large(kMovieSoundMemoryMax + 1, 9);
  const std::vector<uint8_t> none;
  // Iterating pointers lets the expectations below tell the three cases apart by identity: no
  // track, 1000 bytes, and one byte over kMovieSoundMemoryMax.
  for (const auto* sound : {&none, &small, &large}) {
    Rig rig;
    const std::vector<uint8_t> entry = KeyMovie(2, 100, *sound);
    AnimEntry parsed;
    ASSERT_TRUE(ParseAnimEntry(entry, parsed, nullptr));
    MovieRequest request;
    request.name = "M";
    // The path and 5000 are the archive holding the entry and its position there; a streamed track
    // is read from 5000 plus the entry's own sound offset.
    ASSERT_TRUE(rig.player.PlayEntry(request, entry, "movies.tlw", 5000));
    std::vector<std::string> want = {"lock"};
    if (sound == &small) want.insert(want.end(), {"play 1000 7", "stop track"});
    if (sound == &large) {
      want.insert(want.end(), {"stream movies.tlw " + std::to_string(5000 + parsed.sound_offset) + " " +
                                   std::to_string(large.size()),
                               "stop stream"});
    }
    want.push_back("unlock");
    EXPECT_EQ(rig.calls, want) << sound->size();
    // Once PlayEntry returns, the effect and busy flags are cleared whatever sound path was taken.
    EXPECT_FALSE(rig.flags.EffectRunning);
    EXPECT_EQ(rig.flags.PresentationBusy, 0);
  }
}

TEST(AnimPlayer, SlowFramesAreSkippedAndTheMovieEndsOnItsLastFrame) {
  Rig rig;
  rig.clock.show_ms = 150;  // every frame shown costs one and a half periods
  MovieRequest request;
  request.name = "M";
  request.x = 30;
  request.y = 40;
  // Every frame must be shown at the requested place, 30, 40.
  ASSERT_TRUE(rig.player.PlayEntry(request, KeyMovie(10, 100), "", 0));
  std::vector<int> shown;
  for (const auto& s : rig.clock.shows) {
    shown.push_back(s.first_byte / 10);
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 40);
  }
  // Frame 0 at once; shown 150 ms later, so frame 1 is passed over and 2 is
  // due at 200; and so on. The skipped last frame is shown at the end.
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 4, 6, 8, 9}));
  // Frame 2 is shown at 1000 + 2 x 100 = 1200, its due time, not at 1150 when frame 0 finished
  // showing.
  EXPECT_EQ(rig.clock.shows[1].at, 1200u);
}

TEST(AnimPlayer, ALateResyncFrameShowsTheKeyFrameItSkipped) {
  Rig rig;
  rig.clock.show_ms = 150;
  std::vector<std::vector<uint8_t>> jpegs;
  for (uint8_t level : {0, 10, 30, 40}) jpegs.push_back(test::EncodeJpeg(Flat(16, 8, level)));
  // The resync frame carries no picture of its own; levels 0, 10, 30, 40 make the indexes 0, 1, 3,
  // 4 readable from first_byte / 10.
  const AnimFrameSource frames[] = {{AnimFrameType::kKey, 0, 0, jpegs[0]},
                                    {AnimFrameType::kKey, 0, 0, jpegs[1]},
                                    {AnimFrameType::kResync, 0, 0, {}},
                                    {AnimFrameType::kPartial, 0, 0, jpegs[2]},
                                    {AnimFrameType::kKey, 0, 0, jpegs[3]}};
  MovieRequest request;
  request.name = "M";
  ASSERT_TRUE(rig.player.PlayEntry(request, WriteAnimEntry(100, 16, 8, frames, {}), "", 0));
  std::vector<int> shown;
  for (const auto& s : rig.clock.shows) shown.push_back(s.first_byte / 10);
  // Frame 0 is late, 1 is passed over, the resync frame 2 brings key frame
  // 1 back; late again, the partial 3 is passed over for key frame 4.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 4}));
}

// Abort value 1 stands for a click and 2 for the window closing, both raised at the first pump
// from 1250.
TEST(AnimPlayer, ClosingTheWindowEndsEvenAnUnabortableMovieAndAClickDoesNot) {
  for (const int abort : {1, 2}) {
    Rig rig;
    rig.clock.on_pump = [&](uint32_t now) {
      if (now >= 1250) rig.flags.EffectAbort = abort;
    };
    MovieRequest request;
    request.name = "M";
    ASSERT_TRUE(rig.player.PlayEntry(request, KeyMovie(10, 100), "", 0));
    EXPECT_EQ(rig.clock.shows.back().first_byte / 10, 9) << "the last frame is shown either way";
    // Ten 100 ms frames from 1000 run to at least 2000 unless the close cut them short before
    // 1400.
    if (abort == 2) {
      EXPECT_LT(rig.clock.now, 1400u) << "the close ended the movie";
    } else {
      EXPECT_GE(rig.clock.now, 2000u) << "a click does not end an unabortable movie";
    }
    // Neither way of stopping marks the movie as aborted in the script variable.
    EXPECT_EQ(rig.vars.S[kMovieAbortedVar], 0);
  }
}

TEST(AnimPlayer, AQuitEndsTheMovieAtOnceHoweverLongItsFramesLast) {
  const struct {
    const char* name;
    uint32_t period;
  } cases[] = {{"frames of a minute", 60000}, {"a damaged period", 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // With frames a minute apart, the player must sleep in short slices and check HostQuit between
    // them to return by 1270.
    rig.clock.quit_at = 1250;
    MovieRequest request;
    request.name = "M";
    request.abortable = false;
    ASSERT_TRUE(rig.player.PlayEntry(request, KeyMovie(30, c.period), "", 0));
    EXPECT_LE(rig.clock.now, 1250u + 20) << "within one slice of sleep";
    // Only frame 0, shown at 1000, is drawn; leaving on a quit skips the last-frame picture.
    ASSERT_EQ(rig.clock.shows.size(), 1u) << "no last picture on the way out";
    EXPECT_FALSE(rig.flags.EffectRunning);
  }
}

TEST(AnimPlayer, ADamagedPeriodPlaysAsTheLongestPackedOne) {
  Rig rig;
  MovieRequest request;
  request.name = "M";
  ASSERT_TRUE(rig.player.PlayEntry(request, KeyMovie(2, 0xFFFFFFFF), "", 0));
  ASSERT_EQ(rig.clock.shows.size(), 2u);
  // With show_ms 0 the gap between the two shows equals exactly the clamped period.
  EXPECT_EQ(rig.clock.shows[1].at - rig.clock.shows[0].at, kAnimMaxPeriodMs);
}

}  // namespace
}  // namespace tallow
