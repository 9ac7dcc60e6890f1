// The reader of the "seltree" script: levels of entries separated by "END"
// lines, the whole ended by "ALLEND".
#include "screens/selection_tree_definition.h"

#include <charconv>

#include "screens/definition_fields.h"

namespace tallow {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only a is upper-cased, so b must be upper-case already: "end" matches "END", but nothing
    // matches "end".
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// The text after the `n`-th "," (n from 1), up to the next ",".
std::string_view CommaField(std::string_view line, int n) {
  // Example: "a,b,c" gives "c" for n 2 and "a" for n 0. Asking past the last comma gives an empty
  // view.
  for (int i = 0; i < n; ++i) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    line.remove_prefix(comma + 1);
  }
  return line.substr(0, line.find(','));
}

TreeEntry ReadEntry(std::string_view line, size_t line_number, DefinitionWarnings* warnings) {
  TreeEntry entry;
  // At most 9 blanks count as depth. Any further blanks stay at the start of the name.
  while (entry.depth < kTreeMaxDepth && !line.empty() && line.front() == ' ') {
    line.remove_prefix(1);
    ++entry.depth;
  }
  entry.name = std::string(line.substr(0, line.find_first_of(",:")));
  const std::string_view number = DefinitionField(line, 1);
  if (!number.empty()) {
    // The whole field must parse: "12x" stops early at the x, so it is rejected.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), entry.number);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
      entry.number = 0;
      if (warnings) {
        warnings->push_back("seltree line " + std::to_string(line_number) + ": \"" + std::string(number) +
                            "\" is not a number; 0 is used");
      }
    }
  }
  // Example: " Name,3,S01:L2" gives depth 1, name "Name", number 3 and target "S01:L2".
  entry.target = std::string(CommaField(line, 2));
  return entry;
}

}  // namespace

TreeLevels ReadSelectionTree(std::span<const std::string_view> lines, DefinitionWarnings* warnings) {
  TreeLevels levels;
  size_t pos = 0;
  for (int level = 0; level < kTreeLevelCount; ++level) {
    std::vector<TreeEntry>& entries = levels[static_cast<size_t>(level)];
    while (entries.size() < static_cast<size_t>(kTreeLevelEntries)) {
      // pos is the count of lines read, used here as the last line's number.
      if (pos >= lines.size()) {
        if (warnings) {
          warnings->push_back("seltree line " + std::to_string(pos) + ": the text ends in level " +
                              std::to_string(level) + " without \"ALLEND\"; the levels after it stay empty");
        }
        return levels;
      }
      std::string_view line = lines[pos++];
      // Strips the CR of CRLF text so that "END\r" still matches.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (EqualsNoCase(line, "END")) break;
      if (EqualsNoCase(line, "ALLEND")) return levels;
      if (line.empty()) continue;
      // pos has already been advanced, so the line number passed is 1-based.
      entries.push_back(ReadEntry(line, pos, warnings));
    }
  }
  return levels;
}

TreeTarget SplitTreeTarget(std::string_view target) {
  const size_t colon = target.find(':');
  // The views point into target. Example: "S01:L2" gives "S01" and "L2", and "S01" gives "S01" and
  // an empty label.
  if (colon == std::string_view::npos) return {target, {}};
  return {target.substr(0, colon), target.substr(colon + 1)};
}

}  // namespace tallow
