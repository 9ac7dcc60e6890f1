// The per-line limiter of script diagnostics: each problem in full once, then counts.
#include "script/line_diagnostics.h"

#include <algorithm>
#include <utility>

namespace tallow {

// A new line is stamped with now_ms, so its first counted problem waits kCountPeriodMs; past
// kMaxLines, unknown lines share further_lines_ and keep no messages.
LineDiagnostics::Verdict LineDiagnostics::Report(std::string_view script, int32_t line_start,
                                                 std::string_view message, uint32_t now_ms) {
  Key key{std::string(script), line_start};
  auto found = lines_.find(key);
  if (found == lines_.end()) {
    if (lines_.size() >= kMaxLines) return Counted(further_lines_, now_ms);
    found = lines_.emplace(std::move(key), Line{now_ms, 0, {}}).first;
  }
  Line& line = found->second;
  const bool told = std::find(line.told.begin(), line.told.end(), message) != line.told.end();
  // A repeat, or a new message once kMaxProblemsPerLine have been told, is only counted.
  if (told || line.told.size() >= kMaxProblemsPerLine) return Counted(line, now_ms);
  line.told.emplace_back(message);
  return Verdict{true, 0};
}

LineDiagnostics::Verdict LineDiagnostics::Counted(Line& line, uint32_t now_ms) {
  ++line.untold;
  // Unsigned subtraction survives a wrapping clock: last 0xFFFFF000 and now 0x1000 give 8192, past
  // the 5000 ms period.
  if (now_ms - line.last_written_ms < kCountPeriodMs) return Verdict{};
  line.last_written_ms = now_ms;
  return Verdict{false, std::exchange(line.untold, 0)};
}

std::vector<LineDiagnostics::Count> LineDiagnostics::TakeCounts() {
  std::vector<Count> counts;
  for (auto& [key, line] : lines_) {
    // Map order gives script-then-line order; further lines come last.
    if (line.untold != 0) counts.push_back(Count{key.script, key.line_start, std::exchange(line.untold, 0)});
  }
  if (further_lines_.untold != 0) counts.push_back(Count{"", 0, std::exchange(further_lines_.untold, 0)});
  return counts;
}

}  // namespace tallow
