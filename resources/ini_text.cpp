#include "resources/ini_text.h"

#include "resources/name_case.h"

namespace tallow {
namespace {

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The section a "[name]" line opens; nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view raw) {
  const std::string_view line = WithoutCr(raw);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

bool IsComment(std::string_view line) { return !line.empty() && (line.front() == ';' || line.front() == '#'); }

// Whether `raw` is a value line for `name`; sets `value` when it is.
bool MatchValue(std::string_view raw, std::string_view name, std::string_view& value) {
  const std::string_view line = WithoutCr(raw);
  if (IsComment(line)) return false;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  if (!NamesEqualIgnoreCase(TrimBlanks(line.substr(0, equals)), name)) return false;
  value = line.substr(equals + 1);
  return true;
}

// Position of the first line that holds `name` in a `section` block, or of
// the header of the first such block (`found_value` false), or -1.
int Locate(const std::vector<std::string>& lines, std::string_view section, std::string_view name,
           bool& found_value, std::string_view& value) {
  found_value = false;
  int first_header = -1;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto opened = SectionOf(lines[i])) {
      inside = NamesEqualIgnoreCase(*opened, section);
      if (inside && first_header < 0) first_header = static_cast<int>(i);
      continue;
    }
    if (inside && MatchValue(lines[i], name, value)) {
      found_value = true;
      return static_cast<int>(i);
    }
  }
  return first_header;
}

}  // namespace

std::vector<std::string> SplitIniLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinIniLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::optional<std::string> FindIniValue(const std::vector<std::string>& lines, std::string_view section,
                                        std::string_view name) {
  bool found = false;
  std::string_view value;
  Locate(lines, section, name, found, value);
  if (!found) return std::nullopt;
  return std::string(value);
}

void SetIniValue(std::vector<std::string>& lines, std::string_view section, std::string_view name,
                 std::string_view value) {
  bool found = false;
  std::string_view old_value;
  const int at = Locate(lines, section, name, found, old_value);
  if (found) {
    // Keep the name as the file spells it, and the line's own ending.
    std::string& line = lines[at];
    const bool crlf = !line.empty() && line.back() == '\r';
    line.resize(line.find('=') + 1);
    line.append(value);
    if (crlf) line += '\r';
    return;
  }
  std::string entry(name);
  entry.append("=").append(value);
  if (at < 0) {
    if (!lines.empty() && !WithoutCr(lines.back()).empty()) lines.emplace_back();
    std::string header = "[";
    header.append(section).append("]");
    lines.push_back(std::move(header));
    lines.push_back(std::move(entry));
    return;
  }
  // After the block's last non-blank line, so that a blank line before the next section stays.
  size_t insert_at = static_cast<size_t>(at) + 1;
  for (size_t i = insert_at; i < lines.size() && !SectionOf(lines[i]); ++i) {
    if (!WithoutCr(lines[i]).empty()) insert_at = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
}

bool IsStorableSetting(std::string_view section, std::string_view name, std::string_view value) {
  auto has_break = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
  if (has_break(section) || has_break(name) || has_break(value)) return false;
  if (name.empty() || name.find('=') != std::string_view::npos) return false;
  if (IsBlank(name.front()) || IsBlank(name.back())) return false;
  return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

}  // namespace tallow
