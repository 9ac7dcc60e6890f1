// The notices that tell the player progress is not being kept: the first
// time each kind of data cannot be written, one notice in the window.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tallow {

/// What the engine writes behind the player's back, each told of once.
enum class StoredData { ReadMarks, Recollection, Settings, kCount };

/// How long a notice about data that was not stored stays up, long enough to read.
inline constexpr int kStorageNoticeMs = 3000;

class StorageNotices {
 public:
  /// `kind` could not be written: the first time, its notice waits to be shown.
  void Failed(StoredData kind);
  /// The notices waiting (UTF-8), taken once, oldest first.
  std::vector<std::string> TakeWaiting();
  /// Every notice given so far, waiting or shown, oldest first (UTF-8).
  const std::vector<std::string>& given() const { return given_; }

 private:
  std::array<bool, static_cast<size_t>(StoredData::kCount)> told_{};
  std::vector<std::string> waiting_;
  std::vector<std::string> given_;
};

}  // namespace tallow
