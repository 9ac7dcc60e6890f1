// Indexing and editing the settings file's text in place.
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

// The last line of a text that ends in "\n", without that "\n"; empty for an empty text.
std::string_view LastLine(std::string_view text) {
  if (text.empty()) return text;
  text.remove_suffix(1);
  const size_t before = text.rfind('\n');
  return before == std::string_view::npos ? text : text.substr(before + 1);
}

// One line of a text: where it starts, where the next one starts, and its bytes without the "\n".
struct Line {
  size_t start = 0;
  size_t next = 0;
  std::string_view raw;
};

// Calls `visit` with each line of `text` in order until it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const size_t next = end < text.size() ? end + 1 : end;
    if (!visit(Line{start, next, text.substr(start, end - start)})) return;
    start = next;
  }
}

// What a value line holds: its name without the blanks around it, and where its value lies in the text.
struct ValueLine {
  std::string_view name;
  size_t offset = 0;
  size_t length = 0;
};

// nullopt for a comment or a line without "=".
std::optional<ValueLine> ValueOf(const Line& line) {
  const std::string_view text = WithoutCr(line.raw);
  if (IsComment(text)) return std::nullopt;
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return ValueLine{TrimBlanks(text.substr(0, equals)), line.start + equals + 1, text.size() - equals - 1};
}

// Where a value of `section` goes: the bytes of the value a lookup would read, else the position
// after the last non-blank line of the section's first block, else neither (no such section).
struct Placement {
  std::optional<ValueLine> value;
  std::optional<size_t> insert_at;
};

Placement Locate(std::string_view text, std::string_view section, std::string_view name) {
  Placement place;
  bool inside = false;       // in a block of `section`
  bool first_block = false;  // the first one
  ForEachLine(text, [&](const Line& line) {
    if (const auto opened = SectionOf(line.raw)) {
      inside = NamesEqualIgnoreCase(*opened, section);
      first_block = inside && !place.insert_at;
      if (first_block) place.insert_at = line.next;
      return true;
    }
    if (!inside) return true;
    if (first_block && !WithoutCr(line.raw).empty()) place.insert_at = line.next;
    const auto value = ValueOf(line);
    if (!value || !NamesEqualIgnoreCase(value->name, name)) return true;
    place.value = value;
    return false;
  });
  return place;
}

// Feeds `name` into an FNV-1a hash as NamesEqualIgnoreCase compares it: ASCII letters
// upper-cased, the two bytes of a Shift-JIS character as they are.
size_t HashName(std::string_view name, size_t hash) {
  for (size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (IsSjisLeadByte(byte) && i + 1 < name.size()) {
      hash = (hash ^ byte) * 1099511628211ull;
      byte = static_cast<unsigned char>(name[++i]);
    } else if (byte >= 'a' && byte <= 'z') {
      byte = static_cast<unsigned char>(byte - 'a' + 'A');
    }
    hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

size_t IniText::NameKeyHash::operator()(const NameKey& key) const {
  // The length between the names keeps ("AB", "C") and ("A", "BC") apart.
  const size_t hash = HashName(key.section, 14695981039346656037ull) ^ key.section.size();
  return HashName(key.name, hash * 1099511628211ull);
}

bool IniText::NameKeyEqual::operator()(const NameKey& a, const NameKey& b) const {
  return NamesEqualIgnoreCase(a.section, b.section) && NamesEqualIgnoreCase(a.name, b.name);
}

IniText::IniText() : text_(std::make_unique<std::string>()) {}

IniText::IniText(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {
  if (!text_->empty() && text_->back() != '\n') *text_ += '\n';
}

void IniText::Index() const {
  if (indexed_) return;
  indexed_ = true;
  values_.clear();
  std::string_view section;
  bool inside = false;  // a section header has been seen
  ForEachLine(*text_, [&](const Line& line) {
    if (const auto opened = SectionOf(line.raw)) {
      section = *opened;
      inside = true;
    } else if (const auto value = ValueOf(line); inside && value) {
      values_.emplace(NameKey{section, value->name}, Span{value->offset, value->length});
    }
    return true;
  });
}

std::optional<std::string_view> IniText::Find(std::string_view section, std::string_view name) const {
  Index();
  const auto it = values_.find(NameKey{section, name});
  if (it == values_.end()) return std::nullopt;
  return std::string_view(*text_).substr(it->second.offset, it->second.length);
}

std::vector<std::pair<std::string_view, std::string_view>> IniText::FindInEverySection(std::string_view name) const {
  std::vector<std::pair<std::string_view, std::string_view>> found;
  std::string_view section;
  bool inside = false;
  ForEachLine(*text_, [&](const Line& line) {
    if (const auto opened = SectionOf(line.raw)) {
      section = *opened;
      inside = true;
      return true;
    }
    const auto value = ValueOf(line);
    if (!inside || !value || !NamesEqualIgnoreCase(value->name, name)) return true;
    // Only the line Find reads counts: the first of the name in its section.
    const std::optional<std::string_view> read = Find(section, name);
    if (read && read->data() == text_->data() + value->offset) found.emplace_back(section, *read);
    return true;
  });
  return found;
}

void IniText::Set(std::string_view section, std::string_view name, std::string_view value) {
  // One pass that stops at the value, rather than an index that a single change would spend.
  std::string& text = *text_;
  const Placement place = Locate(text, section, name);
  if (place.value) {
    // The name keeps the file's spelling, and the line its own ending.
    text.replace(place.value->offset, place.value->length, value);
  } else if (place.insert_at) {
    // After the block's last non-blank line, so that a blank line before the next section stays.
    std::string entry(name);
    entry.append("=").append(value).append("\n");
    text.insert(*place.insert_at, entry);
  } else {
    if (!WithoutCr(LastLine(text)).empty()) text += '\n';
    text.append("[").append(section).append("]\n").append(name).append("=").append(value).append("\n");
  }
  indexed_ = false;
}

bool IsStorableSetting(std::string_view section, std::string_view name, std::string_view value) {
  auto has_break = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
  if (has_break(section) || has_break(name) || has_break(value)) return false;
  if (name.empty() || name.find('=') != std::string_view::npos) return false;
  if (IsBlank(name.front()) || IsBlank(name.back())) return false;
  return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

}  // namespace tallow
