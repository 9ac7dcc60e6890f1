// The recollection list read from the definition script "sys_flashbak":
// categories of page labels, then the entries of every page.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/variables.h"

namespace tallow {

inline constexpr int kRecollectionCategories = 8;
inline constexpr int kRecollectionPagesPerCategory = 8;
/// One seen bit per entry; entries past this many could never be marked.
inline constexpr int kRecollectionEntries = 2000;
/// The longest definition line kept, in bytes; a longer one is cut (at a
/// whole character) and reported.
inline constexpr size_t kRecollectionLineBytes = 255;
/// The longest scene script name: "k_" and the name must fit the 29
/// characters of a script name.
inline constexpr size_t kRecollectionScriptBytes = 27;

using RecollectionSeenFlags = BitArray<2000>;

/// The categories and their page labels (each stored with ":" in front).
struct RecollectionPages {
  std::array<std::array<std::string, kRecollectionPagesPerCategory>, kRecollectionCategories> labels;
  std::array<int, kRecollectionCategories> page_count{};  ///< 0..8 labels per category
  int category_count = 0;                                  ///< 0..8
};

/// The whole definition. `texts` and `scripts` are parallel: a page label
/// line (":" + label) and a heading ("*" ...) have an empty script.
struct RecollectionDefinition {
  RecollectionPages pages;
  std::vector<std::string> texts;    ///< Shift-JIS, upper-cased, at most 2000
  std::vector<std::string> scripts;  ///< upper-cased script names
};

/// Receives one warning (ASCII and Shift-JIS) that names the line, from 1.
using RecollectionWarn = std::function<void(const std::string&)>;

/// Reads the definition's lines up to ":END". Lines are upper-cased, empty
/// ones skipped. Anything that does not fit (a ninth category or page
/// label, an entry past 2000, an over-long line or script name, a line
/// outside any list, a page label no category names) is reported through
/// `warn` with its line number and left out or cut; nothing is ever written
/// past a list.
RecollectionDefinition ReadRecollectionDefinition(std::span<const std::string_view> lines,
                                                  const RecollectionWarn& warn);

/// Whether entry text `text` is a heading that is shown (begins with "*" and
/// is more than the "*" alone, which only breaks the row).
bool IsShownHeading(std::string_view text);

/// A script was loaded by name (`upper_name`, upper-cased): marks every
/// entry that plays it, and the nearest shown heading above each on the same
/// page, in `flags`. Entries past the 2000 bits are never marked.
void MarkSceneSeen(const RecollectionDefinition& definition, std::string_view upper_name,
                   RecollectionSeenFlags& flags);

/// The entry index of page label ":" + `label` in the entry list (labels are
/// kept with their ":"), or -1 when the list has no such page.
int FindPageLine(const RecollectionDefinition& definition, std::string_view label);

}  // namespace tallow
