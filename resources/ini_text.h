// The text of the settings file: "[section]" lines, "Name=value" lines and
// comments, indexed once per load and edited so that untouched lines stay as they were.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tallow {

/// One settings file's text with an index of its values. Lines end at "\n" and may keep a "\r",
/// which is ignored when they are read. Section and value names are compared without regard to
/// ASCII case (never folding a Shift-JIS trail byte); spaces and tabs around a value name are
/// ignored, a value is every byte after the first "=" (without a trailing "\r"). Lines starting
/// with ";" or "#" are comments, lines before the first section belong to none. When a section or
/// a name occurs twice, the first occurrence wins.
class IniText {
 public:
  IniText() = default;
  /// Takes the file's text and indexes it in one pass: time and memory grow with the number of
  /// distinct values, never with lines times lookups. A text not ending in "\n" gets one.
  explicit IniText(std::string text);

  /// The value of `name` in `section`; nullopt when absent. The view lasts until the next Set.
  std::optional<std::string_view> Find(std::string_view section, std::string_view name) const;

  /// Sets `name` in `section` to `value`: replaces the value of the line Find reads (keeping its
  /// name's spelling and its line ending), or adds "name=value" after the last non-blank line of the
  /// section's first block, or appends the section at the end (after a blank line). Every other
  /// byte stays. The caller makes sure no argument holds "\r" or "\n" (see IsStorableSetting).
  void Set(std::string_view section, std::string_view name, std::string_view value);

  /// The whole text, as the file is to be written.
  const std::string& text() const { return text_; }

 private:
  struct Span {
    size_t offset = 0;
    size_t length = 0;
  };

  /// Rebuilds both maps from text_.
  void Index();

  std::string text_;
  std::unordered_map<std::string, Span> values_;       ///< "SECTION\nNAME" (upper-cased) -> value bytes
  std::unordered_map<std::string, size_t> insert_at_;  ///< "SECTION" -> where a new value of it goes
};

/// Whether a section, value name and value can be written without changing how the file reads:
/// no "\r" or "\n" anywhere; a name that is not empty, holds no "=", does not start with "[",
/// ";" or "#" and neither starts nor ends with a space or tab.
bool IsStorableSetting(std::string_view section, std::string_view name, std::string_view value);

}  // namespace tallow
