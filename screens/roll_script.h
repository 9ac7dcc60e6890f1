// The roll script reader: splits a credits script into command and text
// lines and reads the arguments of its commands. Pure, no drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// What one line of a roll script asks for.
enum class RollCommand {
  kText,     ///< a line of the text block
  kIgnored,  ///< a command line whose word is none of the known ones
  kMusic,    ///< MUSIC n
  kPicture,  ///< GRA name[,speed]
  kWindow,   ///< WIN left, top, right, bottom
  kPut,      ///< PUT n
  kErase,    ///< ERA n
  kReset,    ///< RESET
  kWait,     ///< WAIT n (tenths of a second)
  kCenter,   ///< CENTER letters
  kHook,     ///< HOOK
};

/// One classified line. For commands `argument` is the text after the
/// word's terminator; for text lines it is the whole line.
struct RollLine {
  RollCommand command = RollCommand::kText;
  std::string_view argument;
};

/// The text window of a roll, in picture pixels (right and bottom exclusive).
inline constexpr Rect kDefaultRollWindow{200, 200, 600, 600};

/// Horizontal placement of each text line in the window.
enum class RollAlign { kLeft = 0, kCentre = 1, kRight = 2 };

struct RollAlignment {
  RollAlign horizontal = RollAlign::kCentre;
  bool vertical_centre = true;
};

/// A `GRA` argument: the picture name, upper-cased, at most 64 bytes, and
/// the fade speed (1 by default; 1 and 2 fade, anything else cuts).
struct RollPicture {
  std::string name;
  int speed = 1;
};

/// The script's lines: the stored form ends each line with a NUL; a line
/// ends at its NUL or at the end of `bytes`, and a trailing carriage return
/// is dropped. A NUL right at the end makes no extra empty line.
std::vector<std::string_view> SplitRollLines(std::span<const uint8_t> bytes);

/// Classifies a line: a first byte "*" or "@" makes it a command; its word
/// (at most 10 bytes, a to z upper-cased) ends at a blank, tab, carriage
/// return or the line's end. A longer word is no known command.
RollLine ReadRollLine(std::string_view line);

/// The leading decimal integer of `text` after blanks and tabs (an optional
/// sign); 0 when there is none. Saturates instead of overflowing.
int RollNumber(std::string_view text);

RollPicture ReadRollPicture(std::string_view argument);

/// `WIN`: four numbers separated by commas (blanks and tabs around them
/// allowed). The window is clipped to the 800 x 600 picture; false, leaving
/// `window` alone, when fewer than four numbers are given or nothing of the
/// window is left inside the picture.
bool ReadRollWindow(std::string_view argument, Rect& window);

/// `CENTER`: left without vertical centring, then each letter in turn: X
/// centres, R right-aligns, Y centres vertically (either case).
RollAlignment ReadRollAlignment(std::string_view argument);

/// The left edge of a line `text_width` pixels wide in a window `window_width`
/// wide, and the top of line `index` of `count` lines of `line_height` in a
/// window `window_height` high (halves truncate toward zero).
int RollTextLeft(RollAlign align, int window_width, int text_width);
int RollTextTop(bool vertical_centre, int window_height, int index, int count, int line_height);

}  // namespace tallow
