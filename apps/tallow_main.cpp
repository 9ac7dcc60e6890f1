// tallow: plays the game in GAME_DIR (default: the demo game built with it).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/command_line.h"
#include "engine/game_check.h"
#include "platform/headless/headless_platform.h"
#include "platform/instance_lock.h"
#include "platform/large_blocks.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using tallow::EngineOptions;

std::string DefaultGameDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "demo-game";
  // build/apps/tallow -> build/demo-game
  return (exe.parent_path().parent_path() / "demo-game").string();
}

std::string DefaultConfigDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/tallow";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/tallow";
  return ".tallow";
}

int RunHeadless(const EngineOptions& options) {
  tallow::HeadlessConfig config;
  config.run_for = options.run_for;
  for (const auto& shot : options.screenshots) config.screenshots.push_back({shot.ms, shot.file});
  if (!options.input_file.empty()) {
    std::ifstream in(options.input_file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tallow: cannot read the input script %s\n", options.input_file.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!tallow::ParseInputScript(text.str(), config.input, error)) {
      std::fprintf(stderr, "tallow: %s: %s\n", options.input_file.c_str(), error.c_str());
      return 2;
    }
  }
  tallow::HeadlessPlatform platform(std::move(config));
  return tallow::RunApplication(platform, options);
}

int RunWindowed(const EngineOptions& options) {
  std::string error;
  std::unique_ptr<tallow::SdlPlatform> platform = tallow::SdlPlatform::Create(&error, options.run_for);
  if (!platform) {
    std::fprintf(stderr, "tallow: cannot open a window: %s (--headless runs without a display)\n",
                 error.c_str());
    return 2;
  }
  return tallow::RunApplication(*platform, options);
}

// A second copy on the same settings folder says so, in a message box when
// it has a window, and leaves.
int TellAlreadyRunning(const EngineOptions& options) {
  std::fprintf(stderr, "tallow: Tallow is already running with the settings folder %s\n",
               options.config_dir.c_str());
  if (options.headless) return 1;
  std::string error;
  std::unique_ptr<tallow::SdlPlatform> platform = tallow::SdlPlatform::Create(&error);
  if (!platform) return 1;
  platform->SetCaption("Tallow");
  platform->ShowMessage("Tallow は既に起動しています。", "Tallow", tallow::MessageKind::Info);
  return 1;
}

// SIGTERM, SIGINT and SIGHUP end the run at its next pass, without the
// close question, with everything shut down as after --run-for. A signal
// that comes before its handler ends the process by its default instead, so
// the handlers go in as soon as code of ours can run: from the executable's
// pre-initialisation array, which the loader calls once it has mapped the
// libraries, before their initialisers and our own static objects.
void InstallQuitSignalHandlersFirst(int, char**, char**) { tallow::InstallQuitSignalHandlers(); }

}  // namespace

__attribute__((section(".preinit_array"), used)) static void (*const kPreInit)(int, char**, char**) =
    InstallQuitSignalHandlersFirst;

int main(int argc, char** argv) {
  tallow::KeepLargeBlocksMapped();
  // Installed again here, where a refusal can be reported.
  if (!tallow::InstallQuitSignalHandlers()) std::fprintf(stderr, "tallow: cannot catch the quit signals\n");
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tallow::CommandLineResult parsed = tallow::ParseCommandLine(args, DefaultGameDir(), DefaultConfigDir());
  if (parsed.help) {
    std::fputs(tallow::UsageText(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tallow: %s\n%s", parsed.error.c_str(), tallow::UsageText());
    return 2;
  }
  const EngineOptions& options = parsed.options;
  // A check writes nothing and opens no window: it needs no lock either.
  if (options.check) return tallow::RunGameCheck(options, stdout);
  // One copy at a time per settings folder; a second one says so and leaves.
  // The lock lives in the runtime folder, so a read-only settings folder still plays.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  tallow::InstanceLock lock;
  std::string lock_error;
  switch (lock.Acquire(options.config_dir, runtime ? runtime : "", &lock_error)) {
    case tallow::InstanceLock::Result::Acquired:
      break;
    case tallow::InstanceLock::Result::HeldElsewhere:
      return TellAlreadyRunning(options);
    case tallow::InstanceLock::Result::Failed:
      std::fprintf(stderr, "tallow: %s\n", lock_error.c_str());
      return 2;
  }
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}
