// The help page: every key and mouse action of the player, and what the
// quick buttons beside the message window do.
#pragma once

#include <string_view>

namespace tallow {

class TForm1;

/// The help page's text (UTF-8), one action a line.
std::string_view KeyHelpText();

/// Shows the help page as a message box over the game; the story waits
/// until the player closes it.
void ShowKeyHelp(TForm1& form);

}  // namespace tallow
