// Which addresses the `web` command may hand to the desktop, and how often:
// at most one a second, and only while the game's window is active.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallow {

/// True for an address the desktop may open for a script: an "http://",
/// "https://" or "mailto:" address (scheme without regard to case) with
/// something after the scheme and no control characters or blanks. Anything
/// else (files, other programs' schemes, option-like text) is refused.
bool IsOpenableWebAddress(std::string_view address);

/// True for the name of a document of the game folder that the desktop may
/// open for a script: a page, a text, a PDF or a picture, told by the
/// extension (without regard to case). Programs, launchers and scripts are
/// refused: opening one would run it.
bool IsOpenableGameDocument(std::string_view name);

/// What the pacer says to one `web` command.
enum class WebOpenVerdict {
  kOpen,          ///< hand the address to the desktop
  kTooSoon,       ///< less than kWebOpenIntervalMs since the last open
  kInBackground,  ///< the window is not the active one
  kRefusedAgain,  ///< refused for either reason, already reported since the last open
};

/// Each open starts a browser or mail program; a script looping over `web`
/// would start one per line. One a second is more than any story needs.
inline constexpr uint32_t kWebOpenIntervalMs = 1000;

/// Paces the `web` command's opens on the engine clock.
class WebOpenPacer {
 public:
  /// The verdict for an open asked for at `now` (ms of the engine's tick
  /// count; wrapping is fine) with the window active or not. An open is
  /// remembered; only the first refusal after it is reported as such, the
  /// ones after that are kRefusedAgain, so a loop does not flood the log.
  WebOpenVerdict Ask(uint32_t now, bool window_active);

 private:
  bool opened_ = false;   ///< whether anything has been opened yet
  uint32_t last_ = 0;     ///< when the last open went ahead
  bool reported_ = false; ///< a refusal since the last open has been reported
};

}  // namespace tallow
