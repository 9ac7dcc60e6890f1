// Keeping a damaged file aside before something replaces it: each copy under
// a name of its own that says when it was kept, and only the newest few.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallow {

/// How many kept copies of one file stay beside it; older ones are removed.
inline constexpr size_t kKeptCopies = 5;

/// The name of a kept copy of the file `name`: "<name>.bad-YYYYMMDD-HHMMSS"
/// for the local time `kept_at`, and "-2", "-3"... after it for the second,
/// third... copy kept within the same second.
std::string KeptCopyName(std::string_view name, const std::tm& kept_at, int sequence);

/// Where a kept copy of `name` stands among the others: its time stamp and
/// its sequence in that second, which order the copies from the oldest. None
/// when `entry` is not named as KeptCopyName names copies of `name`.
std::optional<std::pair<std::string, int>> KeptCopyOrder(std::string_view name, std::string_view entry);

/// The names of the kept copies of `name` in `folder`, from the oldest.
std::vector<std::string> KeptCopyNames(const std::string& folder, std::string_view name);

/// Moves whatever is at `path` (a file, or a symbolic link itself, never what
/// it leads to) beside it under a kept-copy name no other entry holds, then
/// removes the oldest kept copies of that name beyond the newest `keep`
/// (only files and links; a folder kept aside stays). Returns the kept copy's
/// path, or nothing with `error` set when it could not be moved, in which
/// case it is still at `path`.
std::optional<std::string> KeepAside(const std::string& path, size_t keep, std::string& error);

}  // namespace tallow
