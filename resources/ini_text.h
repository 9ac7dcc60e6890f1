// The text of the settings file: "[section]" lines, "Name=value" lines and
// comments, indexed once per load and edited so that untouched lines stay as they were.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tallow {

/// One settings file's text with an index of its values. Lines end at "\n" and may keep a "\r",
/// which is ignored when they are read. Section and value names are compared without regard to
/// ASCII case (never folding a Shift-JIS trail byte); spaces and tabs around a value name are
/// ignored, a value is every byte after the first "=" (without a trailing "\r"). Lines starting
/// with ";" or "#" are comments, lines before the first section belong to none. When a section or
/// a name occurs twice, the first occurrence wins.
class IniText {
 public:
  IniText();
  /// Takes the file's text. It is indexed in one pass when first looked into (and again after a
  /// change): time and memory grow with the text and the number of distinct values, never with
  /// lines times lookups. A text not ending in "\n" gets one.
  explicit IniText(std::string text);
  IniText(IniText&&) noexcept = default;
  IniText& operator=(IniText&&) noexcept = default;
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  /// The value of `name` in `section`; nullopt when absent. The view lasts until the next Set.
  std::optional<std::string_view> Find(std::string_view section, std::string_view name) const;

  /// Every section's value of `name`, as (section, value) in the order of the file; a section that
  /// holds the name twice gives the first. The views last until the next Set.
  std::vector<std::pair<std::string_view, std::string_view>> FindInEverySection(std::string_view name) const;

  /// Sets `name` in `section` to `value`: replaces the value of the line Find reads (keeping its
  /// name's spelling and its line ending), or adds "name=value" after the last non-blank line of the
  /// section's first block, or appends the section at the end (after a blank line). Every other
  /// byte stays. One pass over the text, stopping at the value. The caller makes sure no argument
  /// holds "\r" or "\n" (see IsStorableSetting).
  void Set(std::string_view section, std::string_view name, std::string_view value);

  /// The whole text, as the file is to be written.
  const std::string& text() const { return *text_; }

 private:
  /// A section and a value name as views into the text (or into a query), compared and hashed
  /// without regard to case as the names are matched, so that indexing copies no name.
  struct NameKey {
    std::string_view section;
    std::string_view name;
  };
  struct NameKeyHash {
    size_t operator()(const NameKey& key) const;
  };
  struct NameKeyEqual {
    bool operator()(const NameKey& a, const NameKey& b) const;
  };
  struct Span {
    size_t offset = 0;
    size_t length = 0;
  };

  /// Builds the index from the text unless it is up to date. Const because a lookup may be its
  /// first use; the index is a cache of the text, which alone is the object's value.
  void Index() const;

  /// On the heap so that a move keeps its address: the index holds views into it.
  std::unique_ptr<std::string> text_;
  mutable std::unordered_map<NameKey, Span, NameKeyHash, NameKeyEqual> values_;  ///< -> the value's bytes
  mutable bool indexed_ = false;  ///< values_ describes the text as it is
};

/// Whether a section, value name and value can be written without changing how the file reads:
/// no "\r" or "\n" anywhere; a name that is not empty, holds no "=", does not start with "[",
/// ";" or "#" and neither starts nor ends with a space or tab.
bool IsStorableSetting(std::string_view section, std::string_view name, std::string_view value);

}  // namespace tallow
