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
  insert_at_.clear();
  const std::string_view text = *text_;
  std::string_view section;      // meaningful while `inside`
  bool inside = false;           // a section header has been seen
  bool first_block = false;      // and this is the first block of that section
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const size_t next = end < text.size() ? end + 1 : end;
    const std::string_view raw = text.substr(start, end - start);
    if (const auto opened = SectionOf(raw)) {
      section = *opened;
      inside = true;
      first_block = insert_at_.emplace(NameKey{section, {}}, next).second;
    } else if (inside) {
      const std::string_view line = WithoutCr(raw);
      if (first_block && !line.empty()) insert_at_[NameKey{section, {}}] = next;
      const size_t equals = IsComment(line) ? std::string_view::npos : line.find('=');
      if (equals != std::string_view::npos) {
        const Span value{start + equals + 1, line.size() - equals - 1};
        values_.emplace(NameKey{section, TrimBlanks(line.substr(0, equals))}, value);
      }
    }
    start = next;
  }
}

std::optional<std::string_view> IniText::Find(std::string_view section, std::string_view name) const {
  Index();
  const auto it = values_.find(NameKey{section, name});
  if (it == values_.end()) return std::nullopt;
  return std::string_view(*text_).substr(it->second.offset, it->second.length);
}

void IniText::Set(std::string_view section, std::string_view name, std::string_view value) {
  Index();
  std::string& text = *text_;
  if (const auto it = values_.find(NameKey{section, name}); it != values_.end()) {
    // The name keeps the file's spelling, and the line its own ending.
    text.replace(it->second.offset, it->second.length, value);
  } else if (const auto block = insert_at_.find(NameKey{section, {}}); block != insert_at_.end()) {
    // After the block's last non-blank line, so that a blank line before the next section stays.
    std::string entry(name);
    entry.append("=").append(value).append("\n");
    text.insert(block->second, entry);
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
