// The presentation commands: pictures, sprites, overlays, the message
// window and its layout, music, voices and sound effects.
#pragma once

#include <string_view>

namespace tallow {

class TForm1;

/// Runs the presentation command `opcode` of `line` (the whole line, its
/// first byte "*" or "@"). Returns the command's result (0 go on, 1 end the
/// step), or -1 when `opcode` is not one of these commands.
int RunPresentationCommand(TForm1& form, int opcode, std::string_view line);

/// After a picture's transition (the `gra` command and the "gra" and "spr"
/// tags): a click that cut it short gives 1 (the command ends the step); a
/// close request during it asks the close question now, where the script can
/// stop cleanly, and gives 1 too. 0 when nothing came.
int PictureAbortCheck(TForm1& form);

}  // namespace tallow
