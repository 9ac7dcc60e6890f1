#include "engine/application.h"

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
  RunLoop(form, platform, options);
  if (!options.dump_state_file.empty()) WriteStateDump(form, options.dump_state_file);
  return 0;
}

}  // namespace tallow
