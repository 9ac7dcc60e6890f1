// The composite definitions of `_sprset` (parts sprites) and `_bgset`
// (composite backgrounds), the solid-colour names and the export names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// Element lines a definition keeps; more are reported and dropped.
inline constexpr size_t kMaxDefinitionElements = 8;

/// Named lists of element lines. A definition starts at a line ":" + name
/// and runs to the next line that starts with ":".
class DefinitionSet {
 public:
  struct Definition {
    std::string name;                   ///< without the ":"
    std::vector<std::string> elements;  ///< up to kMaxDefinitionElements
  };

  /// The elements of the definition `name` (without its marker; letter case
  /// does not matter), or nullptr when none has that name.
  const std::vector<std::string>* Find(std::string_view name) const;
  const std::vector<Definition>& All() const { return definitions_; }
  void Clear() { definitions_.clear(); }

  /// Takes one line that the reader kept: ":" + name opens a definition (the
  /// first of a name wins on lookup); any other line is an element of the
  /// open one (lines before the first definition are ignored).
  void AddLine(std::string_view line);

 private:
  std::vector<Definition> definitions_;
};

/// Reads the `_sprset` lines: trailing blanks cut, upper-cased, blank lines
/// and lines starting with ";" dropped, up to and including ":END".
DefinitionSet ReadSpriteDefinitions(std::span<const std::string_view> lines);

/// Reads the `_bgset` lines: trailing blanks cut, blank lines dropped, up to
/// and including ":END". A line "$DEBUG_OUT" sets `debug_out` instead.
DefinitionSet ReadBackgroundDefinitions(std::span<const std::string_view> lines, bool& debug_out);

/// One element line: a picture name alone, or a name with an x and a y
/// (commas between; a missing or bad number is 0).
struct DefinitionElement {
  std::string name;
  bool placed = false;  ///< an x and y were given
  int x = 0;
  int y = 0;
};
DefinitionElement ParseDefinitionElement(std::string_view line);

/// The colour of a solid-colour name "S" + three digits for red, green and
/// blue: 0..9 give 16 x d, a..f (any case) 16 x 10..15, g 255, anything
/// else (a missing digit too) 0. Returned as 0xRRGGBB.
uint32_t SolidColour(std::string_view name);

/// The level of one colour digit of a solid-colour name: 0..9 give 16 x d,
/// a..f (any case) 16 x 10..15, g 255, anything else 0.
int HexDigitColour(char c);

/// Whether a definition name may become a file name inside the export
/// folder: not empty, and no "..", "/", "\", ":" (a drive) anywhere; the
/// second byte of a two-byte character is not taken for a separator.
bool IsSafeExportName(std::string_view name);

/// Names in scripts: a name up to the first blank, comma or "]" (at most 64
/// characters), then any mix of effect digits and the letters L or R.
struct PictureArgument {
  std::string name;
  std::optional<int> effect;  ///< the digits, when there were any
  bool left = false;          ///< an "L" (either case)
  bool right = false;         ///< an "R" (either case)
};
PictureArgument ParsePictureArgument(std::string_view text);

/// The digits and L / R letters of a text (as after a picture name).
PictureArgument ParseEffectLetters(std::string_view text);

/// The integer at the start of `text` after blanks (an optional sign, then
/// digits); `fallback` when there is none.
int ParseInt(std::string_view text, int fallback);

}  // namespace tallow
