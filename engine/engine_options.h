// What the command line tells the engine: where the game and the settings
// are, which script key to use, and how the headless run goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallow {

/// A screenshot to take in headless runs: the window picture at `ms`.
struct ScreenshotRequest {
  uint32_t ms = 0;
  std::string file;
};

struct EngineOptions {
  std::string game_dir;             ///< folder holding the archives
  std::string config_dir;           ///< folder of registry.ini; also names the single-instance lock
  std::string save_dir;             ///< --save-dir: the save location ("" = chosen at start-up)
  std::string script_key;           ///< the 5-character script key; "" = not given (chosen at start-up)
  bool headless = false;
  bool check = false;               ///< --check: check the game folder and exit
  std::string input_file;           ///< headless input script ("" = none)
  std::optional<uint32_t> run_for;  ///< end after this many ms
  std::vector<ScreenshotRequest> screenshots;
  std::string dump_state_file;      ///< "" = no dump
  std::optional<int> screen_mode;   ///< --fullscreen (1) / --window (0)
  /// --debug-out: where a `_bgset` holding "$DEBUG_OUT" may write its
  /// backgrounds as BMP files; "" = nowhere.
  std::string debug_out_dir;
  /// Where the movie module is looked for; empty: beside the program, then
  /// in the install's library folder. Not on the command line: in-process
  /// tests point it at the build.
  std::vector<std::string> module_dirs;
};

}  // namespace tallow
