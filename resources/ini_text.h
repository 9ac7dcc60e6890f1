// The text of the settings file: "[section]" lines, "Name=value" lines and
// comments, edited line by line so that every untouched line stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// Splits file text into lines at "\n"; a final "\n" does not start another line. Lines keep a
/// trailing "\r" (it is ignored when they are read).
std::vector<std::string> SplitIniLines(std::string_view text);

/// Joins lines back into file text, each followed by "\n".
std::string JoinIniLines(const std::vector<std::string>& lines);

/// The value of `name` in `section`. Section and value names are compared without regard to ASCII
/// case; spaces and tabs around a value name are ignored, the value is every byte after the first "="
/// (without a trailing "\r"). Lines starting with ";" or "#" are comments. When a section or a name
/// occurs twice, the first occurrence wins. nullopt when absent.
std::optional<std::string> FindIniValue(const std::vector<std::string>& lines, std::string_view section,
                                        std::string_view name);

/// Sets `name` in `section` to `value`: replaces the value of the line FindIniValue would read (keeping
/// its name's spelling and its line ending), or adds "name=value" after the section's last non-blank
/// line, or appends the section at the end. Every other line is kept.
/// The caller makes sure no argument holds "\r" or "\n" (see IsStorableSetting).
void SetIniValue(std::vector<std::string>& lines, std::string_view section, std::string_view name,
                 std::string_view value);

/// Whether a section, value name and value can be written without changing how the file reads:
/// no "\r" or "\n" anywhere; a name that is not empty, holds no "=", does not start with "[",
/// ";" or "#" and neither starts nor ends with a space or tab.
bool IsStorableSetting(std::string_view section, std::string_view name, std::string_view value);

}  // namespace tallow
