// Fuzz target: random scripts run on a headless engine. The input is the
// Shift-JIS text of "main" ("\n" ends a line), optionally a NUL and the text
// of "sub"; each run packs a game in a scratch folder, restarts the game in
// the one engine of the process and runs a bounded number of interpreter
// steps, ending click waits.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "resources/archive_writer.h"
#include "resources/script_mask.h"

namespace {

/// Steps a run may take; each runs at most Interpreter::kLinesPerStep lines,
/// so a script that loops forever still ends its run quickly.
constexpr int kMaxSteps = 12;

/// A small game definition: the message window, text grid and log viewer.
constexpr std::string_view kConfig =
    "TITLE:Fuzz\nMAKER_REG:Software\\TallowFuzz\nGAME_ID:Fuzz\n"
    "TXW_OFS_X:0\nTXW_OFS_Y:440\nTXW_SIZE_X:800\nTXW_SIZE_Y:160\n"
    "TX_OFS_X:48\nTX_OFS_Y:22\nTX_PITCH_X:13\nTX_PITCH_Y:30\nMOJI_MAX_X:54\nMOJI_MAX_Y:4\n"
    "TX2_OFS_X:60\nTX2_OFS_Y:60\nTX2_PITCH_X:13\nTX2_PITCH_Y:32\nMOJI_MAX2_X:52\nMOJI_MAX2_Y:15\n"
    "NP_SZ_X:160\nNP_SZ_Y:32\nNP_OFS_X:24\nNP_OFS_Y:404\nFONT_SIZE:22\n"
    "SELECT_Y_POS:200\nSELECT_Y_PITCH:40\nSELECT_EXPAND:1\n"
    "LOG_BAR:740,100,772,500\nLOG_WINDOW:40,60,0,0\nLOG_FONTSIZE:16\nLOG_PITCH:26\nLOG_LINES:10\n"
    "END\n";

/// Script text to its stored form: lines NUL-ended, then masked.
std::vector<uint8_t> StoredScript(std::string_view text) {
  std::string bytes(text);
  for (char& c : bytes) c = c == '\n' ? '\0' : c;
  bytes.push_back('\0');
  return tallow::MaskScript(bytes, tallow::kDefaultScriptKey);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The scratch folder of this process (the game, its settings and its
/// saves), made at the first run and removed when the process exits.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = (std::filesystem::temp_directory_path() / "tallow-fuzz-XXXXXX").string();
    if (mkdtemp(path_.data()) == nullptr) std::abort();
    std::filesystem::create_directories(path_ + "/game");
    std::vector<uint8_t> bytes;
    tallow::BuildVariableArchive({}, 0, bytes, nullptr);
    WriteFile(path_ + "/game/qz_gra.tlw", bytes);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Scratch() {
  static const ScratchFolder folder;
  return folder.path();
}

/// Packs "_config", "main" and "sub" into the scratch game's script archive.
void WriteGame(std::string_view main, std::string_view sub) {
  const std::vector<tallow::ArchiveEntrySource> entries = {
      {"_config", StoredScript(kConfig)}, {"main", StoredScript(main)}, {"sub", StoredScript(sub)}};
  std::vector<uint8_t> bytes;
  if (!tallow::BuildFixedArchive(entries, bytes, nullptr)) std::abort();
  WriteFile(Scratch() + "/game/qz_data.tlw", bytes);
}

/// One engine for the whole process: building one costs far more than a
/// run, so each input restarts the game in it instead (`RestartGame`). What
/// a restart keeps (the window, the glyph cache, the files the game wrote
/// in the scratch folder) is the same for every input.
class FuzzEngine {
 public:
  FuzzEngine() : platform_(tallow::HeadlessConfig{}) { Build(); }
  ~FuzzEngine() { platform_.SetEventSink(nullptr); }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  /// The game as it now lies in the scratch folder, from its first line. A
  /// script that closed the window leaves an engine that is done: the next
  /// run builds a new one.
  tallow::TForm1& Restart() {
    if (form_->Closed()) Build();
    form_->RestartGame();
    form_->AppIdle();
    return *form_;
  }

 private:
  void Build() {
    tallow::EngineOptions options;
    options.game_dir = Scratch() + "/game";
    options.config_dir = Scratch() + "/config";
    options.save_dir = Scratch() + "/save";
    options.script_key = std::string(tallow::kDefaultScriptKey);
    options.headless = true;
    platform_.SetEventSink(nullptr);
    form_.reset();
    form_ = std::make_unique<tallow::TForm1>(platform_, options);
    platform_.SetEventSink(form_.get());
    form_->FormCreate();
  }

  tallow::HeadlessPlatform platform_;
  std::unique_ptr<tallow::TForm1> form_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view main = input.substr(0, split);
  const std::string_view sub = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  WriteGame(main, sub);

  static FuzzEngine engine;
  tallow::TForm1& form = engine.Restart();
  tallow::InterpreterState& state = form.interpreter.state;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (state.WaitKind != 0) form.EndClickWait();
    state.PauseTimer = 0;
    form.interpreter.RunScriptStep();
  }
  return 0;
}
