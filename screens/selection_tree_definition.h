// The reader of the "seltree" script: twelve levels of tree entries, each
// with its depth, name, number and target script.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/gallery_definition.h"

namespace tallow {

inline constexpr int kTreeLevelCount = 12;
inline constexpr int kTreeLevelEntries = 500;
inline constexpr int kTreeMaxDepth = 9;

/// One line of the tree. Texts stay as written (Shift-JIS, any case).
struct TreeEntry {
  int depth = 0;       ///< leading blanks, 0..9
  std::string name;    ///< up to the first "," or ":"
  int32_t number = 0;  ///< the second field; kept, not used
  std::string target;  ///< script name, optionally ":" and a label; may be empty
};

using TreeLevels = std::array<std::vector<TreeEntry>, kTreeLevelCount>;

/// Reads the levels from the definition's lines: "END" ends a level,
/// "ALLEND" the definition (both in any case), empty lines are skipped, and
/// a level ends by itself after 500 entries. A number that is not a decimal
/// integer is read as 0 with a warning; text that ends before "ALLEND" or
/// the twelfth level ends the definition there, with a warning.
TreeLevels ReadSelectionTree(std::span<const std::string_view> lines, DefinitionWarnings* warnings = nullptr);

/// A target split at its first ":": the script and the label ("" for none).
struct TreeTarget {
  std::string_view script;
  std::string_view label;
};
TreeTarget SplitTreeTarget(std::string_view target);

}  // namespace tallow
