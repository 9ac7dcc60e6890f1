// `tallow --check`: reads a game folder's archives and scripts as the engine
// would and tells each problem of a script line or definition, without a window.
#pragma once

#include <cstdio>

#include "engine/engine_options.h"

namespace tallow {

/// Checks the game folder of `options` (with its script key): every archive,
/// every story line with the names it uses, and the definition scripts.
/// Writes one line per problem to `out` ("SCRIPT:LINE: what is wrong", or
/// "SCRIPT: ..." where no line applies), then a summary line. Returns the
/// exit status: 0 when nothing is wrong, 1 otherwise.
int RunGameCheck(const EngineOptions& options, std::FILE* out);

}  // namespace tallow
