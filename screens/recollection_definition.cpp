// Reading "sys_flashbak" and marking scenes seen when their scripts load.
#include "screens/recollection_definition.h"

#include <algorithm>

#include "resources/name_case.h"
#include "screens/definition_fields.h"

namespace tallow {

namespace {

// Compared with lines already upper-cased, so ":setting" and ":end" are recognised too.
constexpr std::string_view kSettingLine = ":SETTING";
constexpr std::string_view kEndLine = ":END";

// Before runs until :SETTING, Categories until the first line starting with ':', and Entries to
// the end; the section never goes back.
enum class Section { Before, Categories, Entries };

std::string LineNote(size_t number, std::string_view what) {
  return "sys_flashbak line " + std::to_string(number) + ": " + std::string(what);
}

// The line as the reader sees it: without a trailing carriage return,
// upper-cased, cut to the longest line kept.
std::string CleanLine(std::string_view raw, size_t number, const RecollectionWarn& warn) {
  while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n')) raw.remove_suffix(1);
  if (raw.size() > kRecollectionLineBytes) {
    warn(LineNote(number, "longer than " + std::to_string(kRecollectionLineBytes) + " bytes; cut"));
    // The cut keeps whole Shift-JIS characters, and upper-casing happens after it.
    raw = WholeSjisCharacters(raw, kRecollectionLineBytes);
  }
  return UpperCaseName(raw);
}

void ReadCategory(std::string_view line, size_t number, RecollectionPages& pages, const RecollectionWarn& warn) {
  if (pages.category_count >= kRecollectionCategories) {
    warn(LineNote(number, "more than 8 categories; this one is left out"));
    return;
  }
  // The category's slot is taken even when the line yields no labels, leaving that category with 0
  // pages.
  const int c = pages.category_count++;
  int count = 0;
  size_t start = 0;
  // With "<=", the text after the last comma is read too: "A,B" gives A, then B with comma at
  // size(), after which start passes the end. Empty labels, as in "A,,B", are skipped.
  while (start <= line.size()) {
    const size_t comma = std::min(line.find(',', start), line.size());
    const std::string_view label = line.substr(start, comma - start);
    start = comma + 1;
    if (label.empty()) continue;
    if (count >= kRecollectionPagesPerCategory) {
      warn(LineNote(number, "more than 8 pages in a category; the rest are left out"));
      break;
    }
    std::string& stored = pages.labels[c][count++];
    // The ':' in front lets a label be compared with its page line in texts.
    stored.assign(1, ':');
    stored.append(label);
  }
  pages.page_count[c] = count;
}

// One entry line; false once the list is full.
bool ReadEntry(const std::string& line, size_t number, RecollectionDefinition& d, const RecollectionWarn& warn) {
  if (d.texts.size() >= static_cast<size_t>(kRecollectionEntries)) {
    warn(LineNote(number, "more than 2000 entries; the rest are left out"));
    return false;
  }
  // Page labels and headings are kept whole with an empty script, so the two vectors stay
  // parallel.
  if (line[0] == ':' || line[0] == '*') {
    d.texts.push_back(line);
    d.scripts.emplace_back();
    return true;
  }
  std::string_view script = DefinitionField(line, 1);
  if (script.empty()) warn(LineNote(number, "an entry without a script name; it can never be seen"));
  if (script.size() > kRecollectionScriptBytes) {
    warn(LineNote(number, "script name longer than " + std::to_string(kRecollectionScriptBytes) +
                              " characters; the entry can never be seen"));
    // A rejected name still leaves an entry, but its empty script can never match a loaded script
    // or be played.
    script = {};
  }
  // Field 0 is the shown text and field 1 the script name; both vectors grow together.
  d.texts.emplace_back(DefinitionField(line, 0));
  d.scripts.emplace_back(script);
  return true;
}

void WarnUnlistedPages(const RecollectionDefinition& d, const RecollectionWarn& warn) {
  for (int c = 0; c < d.pages.category_count; ++c) {
    for (int p = 0; p < d.pages.page_count[c]; ++p) {
      const std::string& label = d.pages.labels[c][p];
      // The stored ':' is dropped because FindPageLine adds it back when comparing.
      if (FindPageLine(d, std::string_view(label).substr(1)) < 0) {
        warn("sys_flashbak: page " + label + " has no entry list");
      }
    }
  }
}

}  // namespace

RecollectionDefinition ReadRecollectionDefinition(std::span<const std::string_view> lines,
                                                  const RecollectionWarn& warn) {
  RecollectionDefinition d;
  Section section = Section::Before;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Warnings number lines from 1.
    const size_t number = i + 1;
    const std::string line = CleanLine(lines[i], number, warn);
    if (line.empty()) continue;
    // Nothing after :END is read, not even warnings about it.
    if (line == kEndLine) break;
    const bool colon = line[0] == ':';
    // :SETTING counts only before the entries; once in Entries, a ":SETTING..." line is taken as a
    // page label.
    if (section != Section::Entries && line.starts_with(kSettingLine)) {
      section = Section::Categories;
      continue;
    }
    // The first ':' line starts the entries even without a :SETTING, and then every category line
    // is done.
    if (section != Section::Entries && colon) section = Section::Entries;
    if (section == Section::Before) {
      warn(LineNote(number, "before :SETTING and outside any page; ignored"));
      continue;
    }
    if (section == Section::Categories) {
      ReadCategory(line, number, d.pages, warn);
      continue;
    }
    // A full list stops the reading, so only one warning is given about it.
    if (!ReadEntry(line, number, d, warn)) break;
  }
  WarnUnlistedPages(d, warn);
  return d;
}

bool IsShownHeading(std::string_view text) { return text.size() > 1 && text[0] == '*'; }

void MarkSceneSeen(const RecollectionDefinition& definition, std::string_view upper_name,
                   RecollectionSeenFlags& flags) {
  // An empty name would match every entry with an empty script, so it is ignored.
  if (upper_name.empty()) return;
  const size_t count = std::min(definition.scripts.size(), static_cast<size_t>(kRecollectionEntries));
  // Every entry playing the script is marked, not only the first one.
  for (size_t i = 0; i < count; ++i) {
    if (definition.scripts[i] != upper_name) continue;
    flags.Set(static_cast<int>(i));
    // The heading walk stops at the page's own label: a page without a
    // heading must not light the last heading of the page before it.
    for (size_t h = i; h-- > 0;) {
      const std::string& text = definition.texts[h];
      if (!text.empty() && text[0] == ':') break;
      if (IsShownHeading(text)) {
        flags.Set(static_cast<int>(h));
        break;
      }
    }
  }
}

int FindPageLine(const RecollectionDefinition& definition, std::string_view label) {
  // The first matching label wins; labels are compared with their length and ':' exactly, so ":AB"
  // does not match "A".
  for (size_t i = 0; i < definition.texts.size(); ++i) {
    const std::string& text = definition.texts[i];
    if (text.size() == label.size() + 1 && text[0] == ':' && std::string_view(text).substr(1) == label) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace tallow
