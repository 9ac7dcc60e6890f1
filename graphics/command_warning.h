// Where the picture and effect commands' problems go: to the engine's report
// of script problems when it gives one, else to standard error.
#pragma once

#include <functional>
#include <string_view>

namespace tallow {

/// Takes one problem of the command that runs, worded without the
/// program's name.
using CommandWarning = std::function<void(std::string_view message)>;

/// Hands `message` to `warn`, or writes it to standard error ("tallow: "
/// first) when `warn` is empty.
void Warn(const CommandWarning& warn, std::string_view message);

}  // namespace tallow
