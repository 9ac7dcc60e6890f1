// A small story on the headless platform for the interpreter, input and
// backlog tests: a game definition with a message window and a log viewer,
// optional pictures, voices and settings, and helpers that step the script
// and read the page and the backlog back as UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/tform1.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/input_script.h"
#include "platform/png_file.h"
#include "platform/text_codec.h"
#include "resources/settings_store.h"
#include "tests/engine/game_fixture.h"

namespace tallow::testing_support {

/// The demo game's message window, and a log viewer of 10 rows.
inline const char* kStoryConfig =
    "TITLE:物語の試験\n"
    "MAKER_REG:Software\\TallowTest\n"
    "GAME_ID:Story\n"
    "TXW_OFS_X:0\nTXW_OFS_Y:440\nTXW_SIZE_X:800\nTXW_SIZE_Y:160\n"
    "TX_OFS_X:48\nTX_OFS_Y:22\nTX_PITCH_X:13\nTX_PITCH_Y:30\nMOJI_MAX_X:54\nMOJI_MAX_Y:4\n"
    "TX2_OFS_X:60\nTX2_OFS_Y:60\nTX2_PITCH_X:13\nTX2_PITCH_Y:32\nMOJI_MAX2_X:52\nMOJI_MAX2_Y:15\n"
    "NP_SZ_X:160\nNP_SZ_Y:32\nNP_OFS_X:24\nNP_OFS_Y:404\n"
    "FONT_NAME:IPAGothic\nFONT_SIZE:22\n"
    "CLICK_WAIT_OFS_X:752\nCLICK_WAIT_OFS_Y:560\nCLICK_WAIT_SIZE_X:24\nCLICK_WAIT_SIZE_Y:24\n"
    "CLICK_WAIT_PAT:8\nCLICK_WAIT_TIMING:2\n"
    "LOG_BAR:740,100,772,500\nLOG_BAR_INSIDE:0,20,32,380\nLOG_BAR_UP:740,70,772,100\n"
    "LOG_BAR_DOWN:740,500,772,530\nLOG_WINDOW:40,60,0,0\nLOG_FONTSIZE:16\nLOG_PITCH:26\nLOG_LINES:10\n"
    "END\n";

inline constexpr const char* kStorySettingsKey = "Software\\TallowTest";
inline constexpr const char* kStoryGameId = "Story";

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A demo voice (Ogg Vorbis) from the source tree.
inline std::vector<uint8_t> DemoVoice() {
  return ReadFileBytes(std::string(TALLOW_SOURCE_DIR) + "/demo/sounds/voice/t0001.ogg");
}

/// Creates the platform and the engine and runs the whole application loop
/// for `run_for` ms of virtual time with the scripted `input`.
inline void RunHeadless(EngineOptions& options, std::unique_ptr<HeadlessPlatform>& platform,
                        std::unique_ptr<TForm1>& form, uint32_t run_for, std::string_view input) {
  HeadlessConfig config;
  std::string error;
  ASSERT_TRUE(ParseInputScript(input, config.input, error)) << error;
  config.run_for = run_for;
  options.run_for = run_for;
  platform = std::make_unique<HeadlessPlatform>(std::move(config));
  form = std::make_unique<TForm1>(*platform, options);
  RunLoop(*form, *platform, options);
}

/// The committed backlog lines as UTF-8.
inline std::vector<std::string> BacklogLines(const TForm1& form) {
  std::vector<std::string> lines;
  for (int i = 0; i < form.backlog.count; ++i) lines.push_back(SjisToUtf8(form.backlog.Line(i)));
  return lines;
}

struct StoryRun {
  TempFolder folder;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  /// The script "main" and any others (name -> UTF-8 text); "_config"
  /// defaults to kStoryConfig.
  explicit StoryRun(const std::string& main, std::map<std::string, std::string> scripts = {}) {
    scripts["main"] = main;
    if (!scripts.contains("_config")) scripts["_config"] = kStoryConfig;
    WriteGame(Game(), scripts);
    options.game_dir = Game();
    options.config_dir = folder.Sub("config");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
    options.module_dirs = {std::string(TALLOW_BINARY_DIR) + "/apps"};
  }

  std::string Game() const { return folder.Sub("game"); }

  /// Replaces qz_gra.tlw with these pictures (name -> surface).
  void SetPictures(const std::map<std::string, Surface>& pictures) {
    std::vector<ArchiveEntrySource> entries;
    for (const auto& [name, surface] : pictures) entries.push_back({name, EncodePackedPicture(surface)});
    WriteArchive("qz_gra.tlw", entries);
  }

  /// Writes qz_ogg1.tlw with the demo voice under each name.
  void SetVoices(const std::vector<std::string>& names) {
    std::vector<ArchiveEntrySource> entries;
    for (const std::string& name : names) entries.push_back({name, DemoVoice()});
    WriteArchive("qz_ogg1.tlw", entries);
  }

  void WriteArchive(const std::string& file, const std::vector<ArchiveEntrySource>& entries) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildVariableArchive(entries, 0, bytes, &error)) << error;
    WriteBytes(Game() + "/" + file, bytes);
  }

  /// Stores a setting before the engine starts.
  void SetSetting(const std::string& name, int32_t value) {
    SettingsStore store(options.config_dir + "/registry.ini");
    store.OpenSettings(kStorySettingsKey, kStoryGameId);
    ASSERT_TRUE(store.WriteSettingInt(name, value));
  }

  /// Creates the window and runs the first pass: "main" is loaded, nothing
  /// of it has run yet.
  void FirstPass(HeadlessConfig config = {}) {
    platform = std::make_unique<HeadlessPlatform>(std::move(config));
    form = std::make_unique<TForm1>(*platform, options);
    platform->SetEventSink(form.get());
    form->FormCreate();
    form->AppIdle();
  }

  /// The whole application loop with scripted input, for `run_for` ms.
  void Start(uint32_t run_for, std::string_view input = "") { RunHeadless(options, platform, form, run_for, input); }

  InterpreterState& state() { return form->interpreter.state; }

  /// Whether the script has run off its end (at call depth 0).
  bool Idle() {
    return form->scripts.NeedLine && form->scripts.ReadPos >= form->scripts.story_size && state().CallDepth == 0;
  }

  /// Interpreter steps until a click wait begins or the script idles;
  /// returns the steps taken. Pauses are not waited for.
  int RunToWait(int max_steps = 5000) {
    int steps = 0;
    while (steps < max_steps && state().WaitKind == 0 && !Idle()) {
      form->interpreter.RunScriptStep();
      ++steps;
    }
    return steps;
  }

  /// Ends the wait as a click does, then runs to the next one.
  int ClickAndRun() {
    form->EndClickWait();
    return RunToWait();
  }

  /// Row `row` of the page as UTF-8, empty columns as blanks, up to its last character.
  std::string Row(int row) const {
    const TextGrid& grid = form->message_window.state.grid;
    const char* begin = grid.text.data() + TextGrid::Offset(row, 0);
    int end = kGridColumns;
    while (end > 0 && begin[end - 1] == '\0') --end;
    std::string text(begin, static_cast<size_t>(end));
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    return SjisToUtf8(text);
  }

  /// The committed backlog lines as UTF-8.
  std::vector<std::string> Backlog() const { return BacklogLines(*form); }
};

/// Takes the window's events while a command runs and looks at the window on
/// every timer tick (the form gets them back afterwards).
class TickWatcher final : public WindowEvents {
 public:
  TickWatcher(StoryRun& run, std::function<void()> on_tick) : run_(run), on_tick_(std::move(on_tick)) {
    run_.platform->SetEventSink(this);
  }
  ~TickWatcher() override { run_.platform->SetEventSink(run_.form.get()); }

  void Timer1Timer() override { on_tick_(); }
  void PBMouseMove(int, int) override {}
  void PBMouseDown(MouseButton, int, int) override {}
  void PBMouseUp(MouseButton, int, int) override {}
  void FormMouseWheel(int) override {}
  void FormKeyDown(Key) override {}
  void FormKeyUp(Key) override {}
  void FormKeyPress(char) override {}
  void PBPaint() override {}
  void CloseRequested() override {}
  void FormResize() override {}
  void MenuClick(int) override {}
  void FormActivate(bool) override {}

 private:
  StoryRun& run_;
  std::function<void()> on_tick_;
};

/// What a whole run left: its screenshots and what it wrote on standard error.
struct LoopRun {
  std::vector<Surface> shots;
  std::string errors;
};

/// Runs the whole application loop on `run` for `run_for` ms of virtual time
/// with the scripted `input`, taking PNG screenshots at the times `shots`
/// into the run's folder. `wrap`, when given, puts a platform of the test's
/// own between the engine and the headless platform (it must outlive the
/// run's engine).
inline LoopRun PlayWithScreenshots(StoryRun& run, uint32_t run_for, std::string_view input,
                                   const std::vector<uint32_t>& shots = {},
                                   const std::function<Platform&(HeadlessPlatform&)>& wrap = {}) {
  HeadlessConfig config;
  std::string error;
  EXPECT_TRUE(ParseInputScript(input, config.input, error)) << error;
  config.run_for = run_for;
  for (size_t i = 0; i < shots.size(); ++i) {
    config.screenshots.push_back({shots[i], run.folder.Sub("shot" + std::to_string(i) + ".png")});
  }
  run.options.run_for = run_for;
  run.platform = std::make_unique<HeadlessPlatform>(std::move(config));
  Platform& platform = wrap ? wrap(*run.platform) : *run.platform;
  run.form = std::make_unique<TForm1>(platform, run.options);
  testing::internal::CaptureStderr();
  RunLoop(*run.form, platform, run.options);
  LoopRun result;
  result.errors = testing::internal::GetCapturedStderr();
  result.shots.resize(shots.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_TRUE(ReadPng(run.folder.Sub("shot" + std::to_string(i) + ".png"), result.shots[i], &error)) << error;
  }
  return result;
}

}  // namespace tallow::testing_support
