// Start-up timing for measurements: with TALLOW_TRACE_STARTUP set, the
// window reports on standard error how long after process start it got ready.
#pragma once

namespace tallow {

/// Prints "tallow: <what> after N ms (M ms of CPU)": N is the time since the
/// process started (from /proc/self/stat, so in steps of the kernel's clock
/// tick), M the processor time the process has used so far.
void TraceStartup(const char* what);

}  // namespace tallow
