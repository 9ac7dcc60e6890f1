// The presentation commands that draw straight onto the window: the parts
// pictures (`partsload`, `ptset`, `direct`), the shake and the specials.
#pragma once

#include <string_view>

#include "script/variables.h"

namespace tallow {

class TForm1;

/// `partsload`: "name" or "name,second". Loads the name into
/// `PartsSurface` and a second name into `BlendSurface` (kept 800 x 600);
/// `S015` = 1 when a second name is given, else 0. A missing picture
/// leaves its surface as it was.
void LoadPartsPictures(TForm1& form, std::string_view argument);

/// `ptset`: "x1,y1,x2,y2,x,y", each an expression (the text upper-cased,
/// tabs made blanks; a missing field is 0). Draws the rectangle (x1, y1) to
/// (x2, y2) of `PartsSurface` onto the window at (x, y), its pixels of RGB
/// (0, 255, 255) transparent. Only the window changes, and only where the
/// rectangle lies inside the parts picture and the window.
void DrawPartsPiece(TForm1& form, std::string_view argument);

/// `direct`: "name[,ms[,x[,y]]]" (missing numbers 0). Loads the name (up
/// to its first comma, at most 32 bytes) into `PartsSurface`, draws it on
/// the window at (x, y) and waits until ms milliseconds have passed since
/// the command began, keeping the window's messages flowing; `ScriptRunning`
/// is clear meanwhile. A missing picture draws nothing but still waits. The
/// wait ends early when the window closes or the host quits.
void ShowDirectPicture(TForm1& form, std::string_view argument);

/// `shake`: "t[,n[,p]]" (n 20 and p 50 by default): `ScreenSurface` shaken
/// on the window with amplitude n falling by 2 every p-ms period (see
/// ShakeOffset), the uncovered strips black; finally drawn at (0, 0).
void ShakeScreen(TForm1& form, std::string_view argument);

/// `special`: "0" flash, "1" window jolt, "3" and "4" sepia flashback, "6"
/// the completion rate; any other digit does nothing.
void SpecialEffect(TForm1& form, char digit);

/// The sepia flashback: `SceneSurface` in sepia becomes the scene and the
/// screen (with the message window's backdrop when it is shown), faded in
/// from `PrevSurface` with the weight rising from 48 by 8 every 20 ms.
void SepiaFlashback(TForm1& form);

/// How much of the game was seen, in per cent (0..100, rounded down): the E
/// flags set among 1..38, 101..131, 201..250, 301..337, 401..444, 501..521
/// and 601..607, of those 228.
int CompletionPercent(const BitArray<1024>& E);

}  // namespace tallow
