// Finding the script key of a game from its stored scripts alone: the key
// under which every one of them reads as NUL-ended lines of Shift-JIS text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallow {

/// One stored script entry: its name as the index holds it (upper-cased) and its masked bytes.
struct MaskedScript {
  std::string_view name;
  std::span<const uint8_t> bytes;
};

/// True when `masked` with the mask of `key` removed is a script: empty, or lines that each end
/// with a NUL (the last byte is one) holding printable ASCII, TAB, CR, LF, half-width katakana and
/// whole two-byte Shift-JIS characters, nothing else. `key` is not empty.
bool UnmasksToScript(std::span<const uint8_t> masked, std::string_view key);

/// True when `key` unmasks every one of `scripts` into a script (UnmasksToScript) and the game
/// definition "_config", when it is among them, has a line with a key the definition knows. An
/// empty list fits no key.
bool KeyFitsScripts(std::span<const MaskedScript> scripts, std::string_view key);

/// The 5-character key (printable ASCII, as a key given by hand) that fits `scripts`
/// (KeyFitsScripts). Each character is found on its own from the bytes at its positions: a
/// character stays a candidate only when it turns none of them into a byte no script holds. Then
/// the candidates are put together position by position, the likeliest first, dropping a partial
/// key that no choice of the rest could make fit a sample of the scripts; the first whole key that
/// fits is returned. Nullopt when none fits, the search runs too long, or a key position has no
/// byte to tell by (all text under 5 bytes). Costs one pass over the bytes, a few passes over the
/// sample, and a whole-script check per whole key tried.
std::optional<std::string> RecoverScriptKey(std::span<const MaskedScript> scripts);

}  // namespace tallow
