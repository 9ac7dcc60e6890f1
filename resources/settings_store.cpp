/*
 * Keeps the player's settings in one INI file, held as IniText sections. Load is the single
 * reader: a missing file counts as empty, and one that cannot be read fails and is reported once.
 * Reads use the copy in loaded_ while the store is open, and otherwise load the file on each call.
 * Every write goes through WriteAll, which reloads the file, sets the values, replaces the file
 * atomically and refreshes loaded_ when open.
 */
#include "resources/settings_store.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <span>
#include <vector>

#include "resources/atomic_file.h"
#include "resources/decimal.h"
#include "resources/regular_file.h"

namespace tallow {

// Joins the two parts with one backslash: key "A" and sub-key "b" give "A\b", and an empty sub-key
// gives "A" with no trailing backslash.
std::string SettingsSection(std::string_view key_path, std::string_view sub_key) {
  std::string section(key_path);
  if (!sub_key.empty()) {
    section += '\\';
    section += sub_key;
  }
  return section;
}

SettingsStore::SettingsStore(std::string ini_path) : path_(std::move(ini_path)) {}

void SettingsStore::ReportOnce(const std::string& message) const {
  // One flag serves read and write problems alike, so only the first problem of any kind in the
  // store's life is printed.
  if (reported_) return;
  reported_ = true;
  std::cerr << "tallow: " << message << "\n";
}

bool SettingsStore::Load(IniText& file) const {
  std::string text;
  const FileReadResult read = ReadRegularFile(path_, kMaxSettingsFileBytes, text);
  if (read.status == FileReadStatus::kMissing) {
    file = IniText();
    return true;
  }
  if (!read.ok()) {
    // Writing would replace what could not be read: it stays as it is.
    ReportOnce(path_ + ": the settings cannot be read (" + DescribeFileRead(read, kMaxSettingsFileBytes) +
               "); playing with the default settings, and changes are not saved");
    return false;
  }
  file = IniText(std::move(text));
  return true;
}

void SettingsStore::OpenSettings(std::string_view key_path, std::string_view sub_key) {
  section_ = SettingsSection(key_path, sub_key);
  // A failed load still leaves the store open, with an empty text, so reads fall back to their
  // defaults without touching the file again.
  if (!Load(loaded_)) loaded_ = IniText();
  open_ = true;
}

void SettingsStore::CloseSettings() {
  open_ = false;
  loaded_ = IniText();
}

std::string SettingsStore::ReadSettingText(std::string_view name, std::string_view def) const {
  if (open_) return std::string(loaded_.Find(section_, name).value_or(def));
  IniText file;
  if (!Load(file)) return std::string(def);
  return std::string(file.Find(section_, name).value_or(def));
}

std::vector<std::pair<std::string, std::string>> SettingsStore::ReadSettingTextEverywhere(
    std::string_view name) const {
  IniText file;
  if (!Load(file)) return {};
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto& [section, value] : file.FindInEverySection(name)) values.emplace_back(section, value);
  return values;
}

int32_t SettingsStore::ReadSettingInt(std::string_view name, int32_t def) const {
  // value is taken only when ParseDecimal reports success; any failure gives def.
  const std::string text = ReadSettingText(name, {});
  int32_t value = def;
  return ParseDecimal(text, value) ? value : def;
}

int32_t SettingsStore::ReadSettingInt(std::string_view name, int32_t def, const SettingRange& range) const {
  const int32_t value = ReadSettingInt(name, def);
  // The range is widened to hold def: with range 0..1 and def 2 the bounds become 0..2, and a
  // stored 7 reads as 2, or as 1 for an on/off value.
  const int32_t min = std::min(range.min, def);
  const int32_t max = std::max(range.max, def);
  if (value >= min && value <= max) return value;
  const int32_t read = range.on_off ? 1 : std::clamp(value, min, max);
  // insert's second member is true only the first time a name is added, so each name is reported
  // once per store.
  if (out_of_range_.insert(std::string(name)).second) {
    std::cerr << "tallow: " << path_ << ": " << name << "=" << value << " lies outside " << min << ".." << max
              << "; read as " << read << "\n";
  }
  return read;
}

bool SettingsStore::Write(std::string_view section, std::string_view name, std::string_view value) {
  const std::pair<std::string_view, std::string_view> one{name, value};
  return WriteAll(section, std::span(&one, 1));
}

bool SettingsStore::WriteAll(std::string_view section,
                             std::span<const std::pair<std::string_view, std::string_view>> values) {
  // Every pair is checked before anything is loaded or written, so one bad pair leaves the file
  // untouched; this rejection does not set write_failed_.
  for (const auto& [name, value] : values) {
    if (IsStorableSetting(section, name, value)) continue;
    std::cerr << "tallow: setting " << name << " not stored: a line break in its section, name or value\n";
    return false;
  }
  // Start from the file as it is now, so that no other section or value is lost.
  IniText file;
  // The file is reloaded rather than taken from loaded_, so values written to other sections since
  // opening are kept.
  if (!Load(file)) {
    write_failed_ = true;
    return false;
  }
  for (const auto& [name, value] : values) file.Set(section, name, value);
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code ignored;
  // Errors are ignored here: a folder that cannot be made shows up as a failure of the atomic
  // write below.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const std::string& text = file.text();
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::string error;
  AtomicWriteOptions options;
  options.error = &error;
  if (!WriteFileAtomically(path_, bytes, options)) {
    ReportOnce(error + "; the settings are not saved, and the game goes on with them as they are");
    write_failed_ = true;
    return false;
  }
  if (open_) loaded_ = std::move(file);
  return true;
}

bool SettingsStore::WriteSettingInt(std::string_view name, int32_t value) {
  return Write(section_, name, std::to_string(value));
}

bool SettingsStore::WriteSettingInts(std::span<const std::pair<std::string_view, int32_t>> values) {
  // All texts are made first and never added to again, so the string_views in pairs keep pointing
  // at live strings.
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& entry : values) texts.push_back(std::to_string(entry.second));
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  pairs.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) pairs.emplace_back(values[i].first, texts[i]);
  return WriteAll(section_, pairs);
}

bool SettingsStore::WriteSettingText(std::string_view name, std::string_view value) {
  return Write(section_, name, value);
}

int32_t SettingsStore::IncrementClearCount() {
  // Uses the fixed section, not section_, so it works whether or not the store is open and leaves
  // the selected section unchanged.
  const std::string section = SettingsSection(kClearCountKey, kClearCountSubKey);
  IniText file;
  int32_t count = 0;
  if (Load(file)) {
    if (const auto text = file.Find(section, "Clear")) ParseDecimal(*text, count);
  }
  // Saturates: at the largest int32 the count stays put instead of wrapping.
  if (count < std::numeric_limits<int32_t>::max()) ++count;
  Write(section, "Clear", std::to_string(count));
  return count;
}

}  // namespace tallow
