// The player's persistent settings: the file registry.ini, one section per
// key path, string values; every write rewrites the file atomically.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "resources/ini_text.h"

namespace tallow {

/// Key path and sub-key of the clear count shared with a sibling title (fixed, whatever the game).
inline constexpr std::string_view kClearCountKey = "Software\\Fernhall";
inline constexpr std::string_view kClearCountSubKey = "lumo";

/// The largest settings file read, in bytes. The engine's own file holds a few kilobytes; anything
/// near this is not a settings file, and reading it would only cost time and memory.
inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t{1} << 20;

/// The values a stored integer may take, as the settings dialog and the config screen offer them.
struct SettingRange {
  int32_t min = 0;
  int32_t max = 1;
  /// An on/off value (min 0, max 1): the engine and both screens read any nonzero value as on, so
  /// a value outside the range reads as 1 instead of the nearer end.
  bool on_off = false;
};

class SettingsStore {
 public:
  /// `ini_path` is the settings file; it is not read or created here.
  explicit SettingsStore(std::string ini_path);

  /// Selects the section "<key_path>\<sub_key>" (just key_path when sub_key is empty) for every later
  /// read and write, and loads the file (indexed once, so each read costs the same whatever the
  /// file's length). A missing file reads as empty; so does one that cannot be read: not a regular
  /// file, larger than kMaxSettingsFileBytes, or failing to read. That is reported once, on stderr.
  void OpenSettings(std::string_view key_path, std::string_view sub_key);
  /// Forgets the loaded file; the selected section stays for later writes.
  void CloseSettings();

  /// The value as a decimal integer; missing, or not a number -> def. Reads the file itself when not open.
  int32_t ReadSettingInt(std::string_view name, int32_t def) const;
  /// ReadSettingInt for a value with a range: a stored value outside `range` (widened to hold `def`,
  /// so that a game's own default is never out of range) reads as its nearest end, an on/off value
  /// as 1. Each such value is reported on stderr the first time it is read in the store's life.
  int32_t ReadSettingInt(std::string_view name, int32_t def, const SettingRange& range) const;
  /// The value's bytes; missing -> def. Reads the file itself when not open.
  std::string ReadSettingText(std::string_view name, std::string_view def) const;

  /// Every section's value of `name` as (section, value), in the order of the file; read from the
  /// file itself. Empty when the file is missing or cannot be read.
  std::vector<std::pair<std::string, std::string>> ReadSettingTextEverywhere(std::string_view name) const;

  /// Stores the value as decimal text. Re-reads the file, changes this one value, and writes the file
  /// atomically (creating its folder when needed), whether the store is open or not. False (file
  /// untouched) when the file exists but cannot be read, or cannot be written. The first problem of
  /// the store's life is reported on stderr; later ones are not, so that a player whose settings
  /// cannot be saved (a read-only folder) is told once and plays on.
  bool WriteSettingInt(std::string_view name, int32_t value);
  /// Stores every (name, value) pair as WriteSettingInt does, with one read and one atomic write of
  /// the file for them all. All or nothing: false, writing nothing, on the same failures.
  bool WriteSettingInts(std::span<const std::pair<std::string_view, int32_t>> values);
  /// As WriteSettingInt; also false, writing nothing, for a value (or name, or section) holding CR or LF.
  bool WriteSettingText(std::string_view name, std::string_view value);

  /// The clear count of the fixed key Software\Fernhall, sub-key lumo, value Clear: read (default 0),
  /// add 1 (stopping at the largest int32), write; returns the new count even when it cannot be written.
  int32_t IncrementClearCount();

  const std::string& path() const { return path_; }
  /// Whether a write has failed for the file (it could not be read or
  /// written): the player's changes are not being kept.
  bool write_failed() const { return write_failed_; }
  bool is_open() const { return open_; }

 private:
  bool Write(std::string_view section, std::string_view name, std::string_view value);
  /// Sets every (name, value) of `values` in `section` on the file as it is now, then writes it once.
  bool WriteAll(std::string_view section, std::span<const std::pair<std::string_view, std::string_view>> values);
  /// Reads and indexes the file into `file`; a missing file gives an empty text. False (reported
  /// once) when the file is there but cannot be read.
  bool Load(IniText& file) const;
  /// Prints `message` on stderr unless a problem was reported before.
  void ReportOnce(const std::string& message) const;

  std::string path_;
  std::string section_;
  bool open_ = false;
  IniText loaded_;               ///< the file as OpenSettings (or the last write) left it
  mutable bool reported_ = false;  ///< a problem was reported (reads are const, and may report)
  mutable std::set<std::string, std::less<>> out_of_range_;  ///< names whose stored value was reported
  bool write_failed_ = false;
};

/// The section name of a key path and sub-key: "<key_path>\<sub_key>", or key_path alone.
std::string SettingsSection(std::string_view key_path, std::string_view sub_key);

}  // namespace tallow
