// The `tallow` program as tools and tests call it: the headless run, the
// state dump, screenshots, exit statuses and the single-instance rule.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "game_fixture.h"
#include "graphics/anim_entry.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/instance_lock.h"
#include "platform/movie_module_loader.h"
#include "platform/png_file.h"
#include "tests/graphics/jpeg_test_support.h"
#include "tests/support/read_only_folder.h"

namespace tallow {
namespace {

using testing_support::TempFolder;
using testing_support::WriteGame;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The runtime folder the tests' runs keep their lock in.
std::string RuntimeFolder(const TempFolder& dir) { return dir.Sub("run"); }

// The player the build made.
const std::string kTallow = std::string(TALLOW_BINARY_DIR) + "/apps/tallow";

// Runs tallow (or another copy of it, `program`) with `args` (already quoted where needed), under
// `wrapper` (a command such as "timeout 20 ") when given, and collects its output.
Outcome RunTallow(const TempFolder& dir, const std::string& args, const std::string& wrapper = "",
                  const std::string& program = kTallow) {
  const std::string out = dir.Sub("stdout.txt");
  const std::string err = dir.Sub("stderr.txt");
  std::filesystem::create_directories(RuntimeFolder(dir));
  std::filesystem::permissions(RuntimeFolder(dir), std::filesystem::perms::owner_all);
  const std::string command =
      "XDG_RUNTIME_DIR=" + RuntimeFolder(dir) + " " + wrapper + program + " " + args + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = ReadText(out);
  o.err = ReadText(err);
  return o;
}

class TallowBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteGame(dir_.Sub("game"), {{"_config", "TITLE:灯りの試験\nMAKER_REG:Software\\TallowTest\nGAME_ID:Bin\n"},
                                 {"main", "!V001=20;V002=5\n!F005=1;F017=1\n!S150=77\n!G3=9\n\\\n"}});
    base_ = "--headless --config-dir " + dir_.Sub("cfg") + " ";
  }
  TempFolder dir_;
  std::string base_;
};

TEST_F(TallowBinary, DumpsTheStateAfterTheRun) {
  const Outcome o = RunTallow(dir_, base_ + "--run-for 2000 --dump-state " + dir_.Sub("s.json") + " " +
                                        dir_.Sub("game"));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string json = ReadText(dir_.Sub("s.json"));
  for (const char* part : {"\"GameMode\":0", "\"WaitKind\":1", "\"ScriptRunning\":true",
                           "\"CurrentScriptName\":\"main\"", "\"LoadedScriptName\":\"main\"", "\"CallDepth\":0",
                           "\"F\":[5,17]", "\"V\":{\"1\":20,\"2\":5}", "\"150\":77", "\"G\":{\"3\":9}",
                           "\"Title\":\"灯りの試験\"", "\"Music\":{\"requested\":0,\"playing\":0}"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << " not in " << json;
  }
}

TEST_F(TallowBinary, MissingScriptArchiveIsReportedAndTheRunEnds) {
  std::filesystem::remove(dir_.Sub("game/qz_data.tlw"));
  const Outcome o = RunTallow(dir_, base_ + "--run-for 60000 " + dir_.Sub("game"));
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.err.find("ゲームデータを読み込めません。"), std::string::npos) << o.err;
}

TEST_F(TallowBinary, ASecondInstanceSaysSoAndLeavesWithStatusOne) {
  std::filesystem::create_directories(RuntimeFolder(dir_));
  InstanceLock first;
  ASSERT_EQ(first.Acquire(dir_.Sub("cfg"), RuntimeFolder(dir_), nullptr), InstanceLock::Result::Acquired);
  const Outcome o = RunTallow(dir_, base_ + "--run-for 100 " + dir_.Sub("game"));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("Tallow is already running"), std::string::npos) << o.err;
}

// The check opens no window (no display is needed) and tells its verdict in
// the exit status.
TEST_F(TallowBinary, CheckTellsTheFolderVerdictWithoutAWindow) {
  Outcome o = RunTallow(dir_, "--check " + std::string(TALLOW_BINARY_DIR) + "/demo-game", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out.rfind("0 problems", 0), 0u) << o.out;
  WriteGame(dir_.Sub("broken"), {{"_config", "TITLE:試験\n"}, {"main", "文\n*gra A_GONE\n"}});
  o = RunTallow(dir_, "--check " + dir_.Sub("broken"), "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.out, "MAIN:2: background \"A_GONE\" not found\n1 problem in 2 scripts (2 lines)\n");
}

TEST_F(TallowBinary, BadCommandLinesAndInputScriptsExitWithTwo) {
  std::ofstream(dir_.Sub("bad.txt")) << "10 click 1 2\n20 teleport\n";
  const struct {
    std::string args;
    const char* expect;
  } cases[] = {
      {"--run-for abc", "--run-for takes"},
      {"--input " + dir_.Sub("missing.txt"), "cannot read the input script"},
      {"--input " + dir_.Sub("bad.txt"), "line 2: unknown event"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunTallow(dir_, base_ + c.args + " " + dir_.Sub("game"));
    EXPECT_EQ(o.status, 2) << c.args;
    EXPECT_NE(o.err.find(c.expect), std::string::npos) << c.args << " gave: " << o.err;
  }
}

TEST_F(TallowBinary, ScreenshotsAreWrittenAtTheirTimes) {
  const Outcome o = RunTallow(dir_, base_ + "--run-for 1000 --screenshot-at 500:" + dir_.Sub("a.png") + " " +
                                        dir_.Sub("game"));
  ASSERT_EQ(o.status, 0) << o.err;
  Surface shot;
  std::string error;
  ASSERT_TRUE(ReadPng(dir_.Sub("a.png"), shot, &error)) << error;
  EXPECT_EQ(shot.width, 800);
  EXPECT_EQ(shot.height, 600);
}

// A settings folder the player may not write (a shared or read-only home): the game starts with
// the settings it holds, says once that changes are not saved, and plays on.
TEST_F(TallowBinary, AReadOnlySettingsFolderStillPlaysWithItsSettings) {
  WriteGame(dir_.Sub("clear"), {{"_config", "MAKER_REG:Software\\TallowTest\nGAME_ID:Bin\n"},
                                {"main", "*gameclr\n!G3=9\n*gameclr\n\\\n"}});
  const std::string settings = "[Software\\TallowTest\\Bin]\nDatePanel=5\n[Software\\Fernhall\\lumo]\nClear=4\n";
  std::filesystem::create_directories(dir_.Sub("cfg"));
  std::ofstream(dir_.Sub("cfg/registry.ini")) << settings;
  test_support::ReadOnlyFolder read_only(dir_.Sub("cfg"));
  if (!read_only.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
  const Outcome o =
      RunTallow(dir_, base_ + "--run-for 1000 --dump-state " + dir_.Sub("s.json") + " " + dir_.Sub("clear"));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string json = ReadText(dir_.Sub("s.json"));
  EXPECT_NE(json.find("\"50\":5"), std::string::npos) << json;   // read from the file
  EXPECT_NE(json.find("\"100\":5"), std::string::npos) << json;  // the stored count plus one
  size_t warnings = 0;
  for (size_t at = o.err.find("registry.ini"); at != std::string::npos; at = o.err.find("registry.ini", at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 1u) << o.err;
  EXPECT_NE(o.err.find("not saved"), std::string::npos) << o.err;
  EXPECT_EQ(ReadText(dir_.Sub("cfg/registry.ini")), settings);
}

// Start-up reads the settings file several times; a FIFO there must not stop it even once.
TEST_F(TallowBinary, AFifoInPlaceOfTheSettingsFileDoesNotHangStartUp) {
  std::filesystem::create_directories(dir_.Sub("cfg"));
  ASSERT_EQ(mkfifo(dir_.Sub("cfg/registry.ini").c_str(), 0600), 0);
  const Outcome o = RunTallow(dir_, base_ + "--run-for 500 " + dir_.Sub("game"), "timeout 20 ");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("not a regular file"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::is_fifo(dir_.Sub("cfg/registry.ini")));
}

// Starts tallow with `args` as a child process, its output thrown away.
pid_t StartTallow(const std::vector<std::string>& args) {
  const std::string binary = std::string(TALLOW_BINARY_DIR) + "/apps/tallow";
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  dup2(null_fd, STDERR_FILENO);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

// Waits up to `limit` for the child to end; its wait status, or nullopt
// when it is still running.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Waits until the process has a handler for `signal_number` (the SigCgt
// mask of /proc/PID/status); false when it has none within `limit`.
bool WaitUntilCatching(pid_t pid, int signal_number, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      if ((std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Runs `game` for weeks of virtual time (far longer than the test waits, so
// only the signal can end it), sends `signal_number` `after` the handler is
// in place, and expects a clean exit within a second, after which the state
// dump has been written as after --run-for.
void ExpectTheSignalEndsTheRun(const TempFolder& dir, const std::string& game, int signal_number,
                               std::chrono::milliseconds after) {
  const std::string dump = dir.Sub("signal.json");
  std::filesystem::remove(dump);
  const pid_t pid = StartTallow(
      {"--headless", "--config-dir", dir.Sub("cfg"), "--run-for", "4000000000", "--dump-state", dump, game});
  ASSERT_GT(pid, 0);
  // A slow start (a loaded machine, the sanitizers) must not meet the
  // signal before the handler is in place.
  ASSERT_TRUE(WaitUntilCatching(pid, signal_number, std::chrono::seconds(20))) << "no handler for " << signal_number;
  ASSERT_FALSE(WaitFor(pid, after)) << "the run ended by itself";
  ASSERT_EQ(kill(pid, signal_number), 0);
  const std::optional<int> status = WaitFor(pid, std::chrono::milliseconds(1000));
  if (!status) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "still running a second after signal " << signal_number;
  }
  ASSERT_TRUE(WIFEXITED(*status)) << "signal " << signal_number << " killed it";
  EXPECT_EQ(WEXITSTATUS(*status), 0) << signal_number;
  EXPECT_NE(ReadText(dump).find("\"GameMode\""), std::string::npos) << signal_number;
}

TEST_F(TallowBinary, QuitSignalsEndTheRunAtOnceWithoutTheQuestion) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ExpectTheSignalEndsTheRun(dir_, dir_.Sub("game"), signal_number, std::chrono::milliseconds(100));
  }
}

// Games that keep the engine busy inside a script step: loops of scene
// changes that never reach a wait, and a movie of long frames.
TEST_F(TallowBinary, QuitSignalsEndABusyLoopOrAMovieAtOnce) {
  const std::string config = "TITLE:灯りの試験\nMAKER_REG:Software\\TallowTest\nGAME_ID:Bin\n";
  std::vector<uint8_t> pictures;
  std::string error;
  ASSERT_TRUE(BuildVariableArchive({{"ABG", EncodePackedPicture(Surface(800, 600))}}, 0, pictures, &error)) << error;
  const std::vector<uint8_t> key = test::EncodeJpeg(Surface(160, 120));
  const std::vector<AnimFrameSource> frames(30, AnimFrameSource{AnimFrameType::kKey, 0, 0, key});
  std::vector<uint8_t> movies;
  ASSERT_TRUE(BuildVariableArchive({{"MOV", WriteAnimEntry(1000, 160, 120, frames, {})}}, 0, movies, &error));
  const struct {
    const char* name;
    const char* main;
  } games[] = {
      {"crossfades", ":a\n*gra ABG,1\n*go a\n"},
      {"cuts", ":a\n*gra ABG,4\n*go a\n"},
      {"movie", "*anim MOV,0,0,0\n\\\n"},
  };
  for (const auto& g : games) {
    const std::string game = dir_.Sub(g.name);
    WriteGame(game, {{"_config", config}, {"main", g.main}});
    test_support::WriteBytes(game + "/qz_gra.tlw", pictures);
    test_support::WriteBytes(game + "/qz_anim.tlw", movies);
    for (const int signal_number : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(g.name) + ", signal " + std::to_string(signal_number));
      ExpectTheSignalEndsTheRun(dir_, game, signal_number, std::chrono::milliseconds(300));
    }
  }
}

// A game folder copied from elsewhere may hold links where the save files
// belong: a start, a save and the close write none of them through the link,
// and the files the links lead to stay byte for byte.
TEST_F(TallowBinary, LinksPlantedInTheSaveFolderLeaveTheirTargetsAsTheyWere) {
  const std::string game = dir_.Sub("game");
  WriteGame(game, {{"_config", "TITLE:灯りの試験\nMAKER_REG:Software\\TallowTest\nGAME_ID:Bin\n"},
                   {"main", "!S000=0\n一頁目\n\\\n"}});
  const std::string bashrc = "export PATH=$HOME/bin:$PATH\n";
  std::filesystem::create_directories(game + "/save");
  for (const char* name : {"save/save01.dat", "save0.dat", "kaiso.dat"}) {
    const std::string target = dir_.Sub(std::string("target-") + std::filesystem::path(name).filename().string());
    std::ofstream(target) << bashrc;
    std::filesystem::create_symlink(target, game + "/" + name);
  }
  std::ofstream(dir_.Sub("save.txt")) << "1000 char s\n1200 dialog select slots 0\n1400 dialog click action\n2000 close\n";
  const Outcome o = RunTallow(dir_, base_ + "--input " + dir_.Sub("save.txt") + " --run-for 3000 " + game);
  EXPECT_EQ(o.status, 0) << o.err;
  for (const char* name : {"save01.dat", "save0.dat", "kaiso.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadText(dir_.Sub(std::string("target-") + name)), bashrc);
  }
  EXPECT_EQ(std::filesystem::file_size(game + "/save/save01.dat"), 220738u) << o.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(game + "/save0.dat"))) << o.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(game + "/kaiso.dat"))) << o.err;
}

// Saves killed half way leave their temporary files; the next start removes
// those of processes that are gone, and nothing else.
TEST_F(TallowBinary, TemporariesOfKilledSavesGoAtTheNextStart) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string game = dir_.Sub("game");
  const std::string ended = ".tmp-" + std::to_string(child) + "-0";
  const std::string running = ".tmp-" + std::to_string(getpid()) + "-0";
  std::filesystem::create_directories(game + "/save");
  for (const std::string name : {"save/save01.dat" + ended, "save/save99.dat" + ended, "save0.dat" + ended,
                                 "kaiso.dat" + ended, "save/save02.dat" + running, "qz_data.tlw" + ended}) {
    std::ofstream(game + "/" + name) << std::string(1000, 'x');
  }
  const Outcome o = RunTallow(dir_, base_ + "--run-for 500 " + game);
  EXPECT_EQ(o.status, 0) << o.err;
  for (const std::string name : {"save/save01.dat" + ended, "save/save99.dat" + ended, "save0.dat" + ended,
                                 "kaiso.dat" + ended}) {
    EXPECT_FALSE(std::filesystem::exists(game + "/" + name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(game + "/save/save02.dat" + running)) << "this test's process still runs";
  EXPECT_TRUE(std::filesystem::exists(game + "/qz_data.tlw" + ended)) << "not a save file";
}

// FFmpeg's libraries: only the movie module may map them.
constexpr const char* kMovieCodecs[] = {"libavcodec", "libavformat", "libavutil", "libswscale", "libswresample"};

// The libraries `file` names as needed, as `readelf -d` lists them.
std::string NeededLibraries(const std::string& file) {
  std::string needed;
  FILE* pipe = popen(("readelf -d " + file).c_str(), "r");
  if (!pipe) return needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::strstr(line, "(NEEDED)")) needed += line;
  }
  pclose(pipe);
  return needed;
}

// A page of text does not pay for movies: the player needs no movie codec,
// the module built beside it does.
TEST(MovieModule, OnlyTheModuleLinksTheMovieCodecs) {
  const std::string player = NeededLibraries(kTallow);
  const std::string module = NeededLibraries(std::string(TALLOW_BINARY_DIR) + "/apps/" TALLOW_MOVIE_MODULE_FILE);
  ASSERT_NE(player.find("libc.so"), std::string::npos) << "readelf lists what the player needs: " << player;
  for (const char* codec : kMovieCodecs) {
    EXPECT_EQ(player.find(codec), std::string::npos) << codec << " in " << player;
    EXPECT_NE(module.find(codec), std::string::npos) << codec << " not in " << module;
  }
}

// A story that plays a movie, then goes on: V001 tells that it went on.
class MovieModuleRun : public TallowBinary {
 protected:
  void SetUp() override {
    TallowBinary::SetUp();
    WriteGame(dir_.Sub("movie"), {{"_config", "MAKER_REG:Software\\TallowTest\nGAME_ID:Bin\n"},
                                  {"main", "*movie lighthouse.webm\n*movie lighthouse.webm\n!V001=7\n\\\n"}});
    std::filesystem::copy_file(std::string(TALLOW_SOURCE_DIR) + "/demo/movies/lighthouse.webm",
                               dir_.Sub("movie/lighthouse.webm"));
  }
  // Whether the run's state dump shows the story past the movies.
  bool WentOn() const { return ReadText(dir_.Sub("s.json")).find("\"V\":{\"1\":7}") != std::string::npos; }
};

// The libraries a headless run maps, in the dynamic loader's words: a story
// without movies maps neither the module nor a codec; a movie opens the
// module beside the player, which plays it.
TEST_F(MovieModuleRun, TheModuleIsOpenedOnTheFirstMovieOnly) {
  const Outcome still = RunTallow(dir_, base_ + "--run-for 1000 " + dir_.Sub("game"), "LD_DEBUG=files ");
  ASSERT_EQ(still.status, 0) << still.err;
  ASSERT_NE(still.err.find("libSDL2"), std::string::npos) << "LD_DEBUG lists what is loaded";
  EXPECT_EQ(still.err.find(TALLOW_MOVIE_MODULE_FILE), std::string::npos);
  for (const char* codec : kMovieCodecs) EXPECT_EQ(still.err.find(codec), std::string::npos) << codec;

  const Outcome played = RunTallow(dir_, base_ + "--run-for 12000 --screenshot-at 1500:" + dir_.Sub("m.png") +
                                             " --dump-state " + dir_.Sub("s.json") + " " + dir_.Sub("movie"),
                                   "LD_DEBUG=files ");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.err.find("/apps/" TALLOW_MOVIE_MODULE_FILE), std::string::npos);
  EXPECT_NE(played.err.find("libavcodec"), std::string::npos);
  EXPECT_EQ(played.err.find("tallow: movie"), std::string::npos) << played.err;
  Surface shot;
  std::string error;
  ASSERT_TRUE(ReadPng(dir_.Sub("m.png"), shot, &error)) << error;
  // The demo movie's picture fills the rows between its bars.
  const uint8_t* middle = shot.Row(300);
  EXPECT_TRUE(std::any_of(middle, middle + shot.Stride(), [](uint8_t v) { return v > 40; }));
  EXPECT_TRUE(WentOn());
}

// A player installed without its movie module says so once and plays on.
TEST_F(MovieModuleRun, WithoutTheModuleMoviesAreSkippedWithOneLine) {
  // An installed module would be found by the copy too.
  for (const std::string& dir : MovieModuleLoader::DefaultDirs()) {
    if (std::filesystem::exists(std::filesystem::path(dir) / TALLOW_MOVIE_MODULE_FILE)) {
      GTEST_SKIP() << "a module is installed in " << dir;
    }
  }
  const std::string alone = dir_.Sub("bin/tallow");
  std::filesystem::create_directories(dir_.Sub("bin"));
  std::filesystem::copy_file(kTallow, alone);
  const Outcome o = RunTallow(dir_, base_ + "--run-for 2000 --dump-state " + dir_.Sub("s.json") + " " +
                                        dir_.Sub("movie"), "", alone);
  ASSERT_EQ(o.status, 0) << o.err;
  const size_t said = o.err.find("movies cannot play");
  EXPECT_NE(said, std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("movies cannot play", said + 1), std::string::npos) << "said once: " << o.err;
  EXPECT_TRUE(WentOn());
}

// The state dump without the clock and pass counters, which differ between
// two runs by their length alone, and without the sound slots, which hold
// the save screen's sound in one run and the load screen's in the other.
std::string DumpWithoutClock(const std::string& path) {
  std::string json = ReadText(path);
  json = json.substr(0, json.find(",\"PassCount\""));
  const size_t slots = json.find(",\"Slots\"");
  const size_t music = json.find(",\"Music\"");
  if (slots != std::string::npos && music != std::string::npos) json.erase(slots, music - slots);
  return json;
}

// A game saved through the list dialog in one process is loaded through it in
// another: the state after the load is the state that was saved.
TEST(DemoSaves, ASlotSavedInOneProcessIsLoadedInAnother) {
  TempFolder dir;
  const std::string demo = std::string(TALLOW_BINARY_DIR) + "/demo-game";
  const std::string base = "--headless --config-dir " + dir.Sub("cfg") + " --save-dir " + dir.Sub("saves") + " ";
  // The title page, then the first page of the story (saving is allowed from there).
  const std::string to_first_page = "3000 click 400 300\n";
  std::ofstream(dir.Sub("save.txt")) << to_first_page
                                      << "6000 char s\n6200 dialog select slots 2\n6400 dialog click action\n";
  Outcome o = RunTallow(dir, base + "--input " + dir.Sub("save.txt") + " --run-for 8000 --dump-state " +
                                 dir.Sub("saved.json") + " " + demo);
  ASSERT_EQ(o.status, 0) << o.err;
  ASSERT_TRUE(std::filesystem::exists(dir.Sub("saves/save/save03.dat"))) << o.err;
  const std::string saved = DumpWithoutClock(dir.Sub("saved.json"));
  EXPECT_EQ(saved.find("\"Dialog\""), std::string::npos) << "the dialog closed after the save";

  // The second process is somewhere else in the story when it loads.
  // The click at 4000 ends the first page; name entry follows and is accepted.
  std::ofstream(dir.Sub("load.txt")) << to_first_page << "4000 click 400 300\n4300 dialog click ok\n4700 click 400 300\n"
                                      << "6000 char l\n6200 dialog select slots 2\n6400 dialog click action\n";
  o = RunTallow(dir, base + "--input " + dir.Sub("load.txt") + " --run-for 9000 --dump-state " +
                         dir.Sub("loaded.json") + " " + demo);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(DumpWithoutClock(dir.Sub("loaded.json")), saved);
}

}  // namespace
}  // namespace tallow
