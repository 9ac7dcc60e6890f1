// The picture and effect commands' problems: to the engine, or to standard error.
#include "graphics/command_warning.h"

#include <cstdio>

namespace tallow {

void Warn(const CommandWarning& warn, std::string_view message) {
  if (warn) {
    warn(message);
    return;
  }
  std::fprintf(stderr, "tallow: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace tallow
