// Which addresses the `web` command may hand to the desktop.
#pragma once

#include <string_view>

namespace tallow {

/// True for an address the desktop may open for a script: an "http://",
/// "https://" or "mailto:" address (scheme without regard to case) with
/// something after the scheme and no control characters or blanks. Anything
/// else (files, other programs' schemes, option-like text) is refused.
bool IsOpenableWebAddress(std::string_view address);

}  // namespace tallow
