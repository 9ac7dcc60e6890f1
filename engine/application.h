// The application loop: creates the engine object on a platform, runs idle
// passes until the window closes or the run time is over, and shuts down.
#pragma once

#include "engine/engine_options.h"
#include "platform/platform.h"

namespace tallow {

class TForm1;

/// Creates the window of `form` and runs idle passes until it closes or the
/// run time of `options` is over; then shuts it down.
void RunLoop(TForm1& form, Platform& platform, const EngineOptions& options);

/// Runs the game of `options` on `platform`. Returns the exit status: 0, or 1
/// after an error escaped the frame loop (shown in the window's message box,
/// with the global data stored first).
int RunApplication(Platform& platform, const EngineOptions& options);

}  // namespace tallow
