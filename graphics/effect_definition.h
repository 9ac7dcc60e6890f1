// The reader of the "effect" definition script: a named block of flash,
// fill, negative and shake lines made into a list of timed steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// What one step of an effect sequence does before its wait.
enum class EffectStepKind : int {
  kShake = 1,     ///< the window moved to its start + (a, b)
  kShow = 2,      ///< `ScreenSurface` shown
  kFill = 3,      ///< the window filled with colour a (0xRRGGBB)
  kTint = 4,      ///< colour a crossfaded over `ScreenSurface` at weight b (0..255), shown
  kNegative = 5,  ///< `ScreenSurface` with every byte inverted, shown
};

struct EffectStep {
  EffectStepKind kind = EffectStepKind::kShow;
  int32_t a = 0;
  int32_t b = 0;
  int32_t duration_ms = 0;

  bool operator==(const EffectStep&) const = default;
};

/// A sequence holds at most this many steps; the rest are dropped.
inline constexpr size_t kMaxEffectSteps = 200;

struct EffectDefinition {
  bool found = false;                 ///< a block of that name exists
  std::vector<EffectStep> steps;
  std::vector<std::string> warnings;  ///< "line N: ..." for each line not understood
};

/// Reads the block ":name" (any letter case) from `lines`, the script's
/// lines in order (line 1 first), up to the next line starting with ":".
/// Fields are separated by commas, blanks around them ignored; empty lines
/// and lines starting with ";" are skipped.
/// - "F..." lines: pairs of a token and a duration; "F" shows the screen,
///   "Frgb" fills with that colour, "Frgbw" tints with it at weight w
///   (digits as a solid background's: 0..9 and a..f are 16 x d, g is 255).
///   The pairs end at an empty token or one not starting with "F".
/// - "N,d1,d2,...": negative, normal, negative, ... for those durations.
/// - "S,d,x1,y1,x2,y2,...": the window moved by each (x, y) for d ms.
/// Anything else, a number that is not one, or a token of the wrong length
/// is warned about and left out.
EffectDefinition ReadEffectDefinition(std::span<const std::string_view> lines, std::string_view name);

}  // namespace tallow
