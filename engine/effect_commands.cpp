#include "engine/effect_commands.h"

#include "engine/tform1.h"

namespace tallow {

int RunEffectCommand(TForm1&, int, std::span<char>) { return -1; }

}  // namespace tallow
