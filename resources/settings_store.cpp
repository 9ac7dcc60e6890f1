#include "resources/settings_store.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include "resources/atomic_file.h"
#include "resources/decimal.h"
#include "resources/ini_text.h"

namespace tallow {
namespace {

// Reads the settings file into lines. A missing file is empty; false when it
// exists but cannot be read (then it must not be overwritten either).
bool LoadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return !error;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "tallow: " << path << ": cannot read the settings file\n";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::cerr << "tallow: " << path << ": cannot read the settings file\n";
    return false;
  }
  lines = SplitIniLines(text);
  return true;
}

}  // namespace

std::string SettingsSection(std::string_view key_path, std::string_view sub_key) {
  std::string section(key_path);
  if (!sub_key.empty()) {
    section += '\\';
    section += sub_key;
  }
  return section;
}

SettingsStore::SettingsStore(std::string ini_path) : path_(std::move(ini_path)) {}

void SettingsStore::OpenSettings(std::string_view key_path, std::string_view sub_key) {
  section_ = SettingsSection(key_path, sub_key);
  if (!LoadLines(path_, lines_)) lines_.clear();
  open_ = true;
}

void SettingsStore::CloseSettings() {
  open_ = false;
  lines_.clear();
}

std::string SettingsStore::ReadSettingText(std::string_view name, std::string_view def) const {
  std::optional<std::string> value;
  if (open_) {
    value = FindIniValue(lines_, section_, name);
  } else {
    std::vector<std::string> lines;
    if (LoadLines(path_, lines)) value = FindIniValue(lines, section_, name);
  }
  return value ? *value : std::string(def);
}

int32_t SettingsStore::ReadSettingInt(std::string_view name, int32_t def) const {
  const std::string text = ReadSettingText(name, {});
  int32_t value = def;
  return ParseDecimal(text, value) ? value : def;
}

bool SettingsStore::Write(std::string_view section, std::string_view name, std::string_view value) {
  if (!IsStorableSetting(section, name, value)) {
    std::cerr << "tallow: setting " << name << " not stored: a line break in its section, name or value\n";
    return false;
  }
  // Start from the file as it is now, so that no other section or value is lost.
  std::vector<std::string> lines;
  if (!LoadLines(path_, lines)) return false;
  SetIniValue(lines, section, name, value);
  const std::string text = JoinIniLines(lines);
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!WriteFileAtomically(path_, bytes)) return false;
  if (open_) lines_ = std::move(lines);
  return true;
}

bool SettingsStore::WriteSettingInt(std::string_view name, int32_t value) {
  return Write(section_, name, std::to_string(value));
}

bool SettingsStore::WriteSettingText(std::string_view name, std::string_view value) {
  return Write(section_, name, value);
}

int32_t SettingsStore::IncrementClearCount() {
  const std::string section = SettingsSection(kClearCountKey, kClearCountSubKey);
  std::vector<std::string> lines;
  int32_t count = 0;
  if (LoadLines(path_, lines)) {
    if (const auto text = FindIniValue(lines, section, "Clear")) ParseDecimal(*text, count);
  }
  if (count < std::numeric_limits<int32_t>::max()) ++count;
  Write(section, "Clear", std::to_string(count));
  return count;
}

}  // namespace tallow
