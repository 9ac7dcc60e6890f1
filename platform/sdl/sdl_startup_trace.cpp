// Elapsed time since process start, for the start-up trace.
#include "platform/sdl/sdl_startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tallow {

namespace {

// Seconds from boot to the start of this process; negative when unknown.
double ProcessStartSeconds() {
  std::ifstream file("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: fields are counted after its ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 (starttime); fields 3.. follow the name.
  for (int n = 3; n <= 22; ++n) {
    if (!(fields >> field)) return -1.0;
  }
  return std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

void TraceStartup(const char* what) {
  timespec now {};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double start = ProcessStartSeconds();
  if (start < 0) return;
  const double elapsed = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - start;
  // CPU time as well: on a busy machine the wall time mostly measures others.
  timespec cpu {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  const double cpu_ms = static_cast<double>(cpu.tv_sec) * 1000.0 + cpu.tv_nsec / 1e6;
  std::fprintf(stderr, "tallow: %s after %.0f ms (%.0f ms of CPU)\n", what, elapsed * 1000.0, cpu_ms);
}

}  // namespace tallow
