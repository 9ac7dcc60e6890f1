// Keeps a script's problems from flooding standard error: each script line
// tells each of its problems once in full, then only how many more it had.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// The limiter behind the engine's script diagnostics, keyed by the script
/// line a problem arose on (its script and the byte the line starts at).
///
/// - A problem is written in full the first time its line reports it (up to
///   kMaxProblemsPerLine different problems a line).
/// - Everything else the line reports is only counted. When a counted
///   problem comes at least kCountPeriodMs after the line last wrote, the
///   count (this one included) is written instead, and counting starts again.
/// - At the end of the run TakeCounts hands over what is still uncounted.
///
/// A loop that fails on every pass thus writes one line per problem and
/// script line, then one line every few seconds, however fast it runs.
/// Times are the engine's clock (virtual on the headless platform), wrapping
/// like it. At most kMaxLines lines are remembered; the problems of further
/// lines are only counted, together, under the empty script name and line 0.
class LineDiagnostics {
 public:
  static constexpr uint32_t kCountPeriodMs = 5000;
  static constexpr size_t kMaxLines = 4096;
  static constexpr size_t kMaxProblemsPerLine = 8;

  /// What to write for one problem.
  struct Verdict {
    bool first = false;  ///< new on its line: write it in full
    uint64_t count = 0;  ///< when non-zero: write that the line had this many problems since it last wrote
  };
  /// The problem `message` of the line at byte `line_start` of `script`, at `now_ms`.
  Verdict Report(std::string_view script, int32_t line_start, std::string_view message, uint32_t now_ms);

  /// Problems counted on a line and not yet written.
  struct Count {
    std::string script;  ///< empty: lines past kMaxLines
    int32_t line_start = 0;
    uint64_t count = 0;
  };
  /// The counts not yet written, in script and line order (the lines past
  /// kMaxLines last); they are cleared (the lines and their problems stay
  /// known).
  std::vector<Count> TakeCounts();

 private:
  struct Key {
    std::string script;
    int32_t line_start = 0;
    auto operator<=>(const Key&) const = default;
  };
  struct Line {
    uint32_t last_written_ms = 0;
    uint64_t untold = 0;
    std::vector<std::string> told;  ///< the problems written in full
  };

  /// Counts `line`'s problem; the verdict tells whether the count is due.
  static Verdict Counted(Line& line, uint32_t now_ms);

  std::map<Key, Line> lines_;
  Line further_lines_;  ///< the lines past kMaxLines
};

}  // namespace tallow
