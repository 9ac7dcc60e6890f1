// Fields of a definition-script line: the game's list scripts ("view",
// "mapctrl", "sys_flashbak", ...) separate their values with "," and ":".
#pragma once

#include <string_view>

namespace tallow {

/// Field `n` (from 0) of `line` split at "," or ":"; empty when missing.
std::string_view DefinitionField(std::string_view line, int n);
/// Field `n` (from 0) of `line` split at "," only, so that a ":" stays
/// inside it ("SCRIPT:LABEL"); empty when missing.
std::string_view CommaField(std::string_view line, int n);

}  // namespace tallow
