#include "engine/choice_commands.h"

#include "engine/tform1.h"

namespace tallow {

int RunChoiceCommand(TForm1&, int, std::span<char>) { return -1; }

}  // namespace tallow
