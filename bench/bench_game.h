// A throwaway game folder for the engine benchmarks: a story script as
// "main" and a small game definition, and the headless engine after its
// first pass over it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "resources/archive_writer.h"
#include "resources/script_mask.h"
#include "resources/script_store.h"

namespace tallow::bench {

inline constexpr const char* kBenchConfig =
    "TITLE:Bench\nMAKER_REG:Software\\TallowBench\nGAME_ID:Bench\n"
    "TXW_OFS_X:0\nTXW_OFS_Y:440\nTXW_SIZE_X:800\nTXW_SIZE_Y:160\n"
    "TX_OFS_X:48\nTX_OFS_Y:22\nTX_PITCH_X:13\nTX_PITCH_Y:30\nMOJI_MAX_X:54\nMOJI_MAX_Y:4\n"
    "END\n";

/// Script text with its lines ended by NUL instead of "\n".
inline std::string EngineLines(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) out += *c == '\n' ? '\0' : *c;
  return out;
}

inline void WriteBenchFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A game folder with `main_lines` (NUL-ended lines) as "main", removed at the end.
struct BenchGame {
  std::string folder;

  explicit BenchGame(const std::string& main_lines) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallow-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    const std::string key(kDefaultScriptKey);
    std::vector<uint8_t> bytes;
    std::string error;
    BuildFixedArchive({{"main", MaskScript(main_lines, key)}, {"_config", MaskScript(EngineLines(kBenchConfig), key)}},
                      bytes, &error);
    WriteBenchFile(folder + "/qz_data.tlw", bytes);
    BuildVariableArchive({}, 0, bytes, &error);
    WriteBenchFile(folder + "/qz_gra.tlw", bytes);
  }
  ~BenchGame() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
};

/// The headless engine after its first pass: "main" is loaded, nothing of it has run.
struct BenchEngine {
  BenchGame game;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  explicit BenchEngine(const std::string& main_lines) : game(main_lines) {
    options.game_dir = game.folder;
    options.config_dir = game.folder + "/config";
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
    platform = std::make_unique<HeadlessPlatform>(HeadlessConfig{});
    form = std::make_unique<TForm1>(*platform, options);
    platform->SetEventSink(form.get());
    form->FormCreate();
    form->AppIdle();
  }
};

}  // namespace tallow::bench
