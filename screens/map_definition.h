// The map screen's definition ("mapctrl"): where each place's icon sits,
// the variable that makes it available and the script it leads to.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

inline constexpr int kMapPlaceCount = 8;
/// At most this many lines of the definition are read.
inline constexpr int kMapDefinitionLines = 20;
/// Places are picked by the 72 x 72 square at their icon's position.
inline constexpr int kMapPlaceSize = 72;

struct MapPlace {
  bool defined = false;
  int variable = 0;  ///< the system variable (S000 + variable) that makes the place available
  int x = 0;
  int y = 0;
  std::string script;  ///< upper-cased
  std::string label;   ///< empty: the script runs from its start
};

/// Places 1 to 8 at indexes 0 to 7.
using MapPlaces = std::array<MapPlace, kMapPlaceCount>;

/// Reads the definition lines: each is upper-cased, empty ones are skipped,
/// a line beginning with ":" ends the definition, at most 20 lines count.
/// Fields: the place number (1 to 8), its variable (0 to 999), the icon's x
/// and y, and the target as the fifth comma field ("SCRIPT" or
/// "SCRIPT:LABEL"). A line with a place number out of range, a variable out
/// of range, a number that is not one or no target is skipped, with a
/// message in `problems`; a later line for the same place replaces it.
MapPlaces ReadMapDefinition(std::span<const std::string_view> lines, std::vector<std::string>* problems);

}  // namespace tallow
