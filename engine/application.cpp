#include "engine/application.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/state_dump.h"
#include "engine/tform1.h"

namespace tallow {

namespace {

// Ends the loop when the host says so, or when --run-for has passed on the
// platform's clock (real or virtual).
bool TimeIsUp(Platform& platform, const EngineOptions& options, uint32_t start) {
  if (platform.HostQuit()) return true;
  return options.run_for && platform.TickCount() - start >= *options.run_for;
}

// An error that escaped the frame loop: the player hears of it in the
// window, what was read and unlocked so far is kept, and the game ends.
void EndAfterError(TForm1& form, Platform& platform, const char* what) {
  std::fprintf(stderr, "tallow: the game stopped after an error: %s\n", what);
  try {
    platform.SetEventSink(nullptr);
    form.saves.UpdateGlobalData(false);
    platform.ShowMessage(std::string("エラーが発生したため、ゲームを終了します。\n") + what, "エラー",
                         MessageKind::Error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tallow: and again while ending: %s\n", e.what());
  }
}

}  // namespace

void RunLoop(TForm1& form, Platform& platform, const EngineOptions& options) {
  const uint32_t start = platform.TickCount();
  platform.SetEventSink(&form);
  form.FormCreate();
  while (!form.Closed()) {
    platform.ProcessMessages();
    if (form.Closed()) break;
    if (TimeIsUp(platform, options, start)) {
      form.HostShutdown();
      break;
    }
    form.AppIdle();
  }
  platform.SetEventSink(nullptr);
}

int RunApplication(Platform& platform, const EngineOptions& options) {
  TForm1 form(platform, options);
  int status = 0;
  try {
    RunLoop(form, platform, options);
  } catch (const std::exception& e) {
    EndAfterError(form, platform, e.what());
    status = 1;
  }
  if (!options.dump_state_file.empty()) WriteStateDump(form, options.dump_state_file);
  return status;
}

}  // namespace tallow
