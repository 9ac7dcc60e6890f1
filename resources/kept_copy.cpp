// Kept copies of damaged files: named by the time they were kept, moved
// without ever replacing another entry, and pruned to the newest few.
#include "resources/kept_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "resources/decimal.h"

namespace tallow {
namespace {

constexpr std::string_view kMarker = ".bad-";
// "YYYYMMDD-HHMMSS"
constexpr size_t kStampLength = 15;
// Copies kept within one second before giving up; far more than anything
// that damages a file once a start or a save could produce.
constexpr int kMaxSequence = 99;

bool IsStamp(std::string_view stamp) {
  return stamp.size() == kStampLength && stamp[8] == '-' && AllDigits(stamp.substr(0, 8)) &&
         AllDigits(stamp.substr(9));
}

// rename(2) that fails with EEXIST instead of replacing an entry at `to`.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: the check and the move are not one step,
  // which is enough for a folder that only this program writes.
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

// "YYYYMMDD-HHMMSS" of `time`.
std::string Stamp(const std::tm& time) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                time.tm_hour, time.tm_min, time.tm_sec);
  return stamp;
}

// One kept copy found in the folder.
struct KeptCopy {
  std::pair<std::string, int> order;
  std::string path;
  bool folder = false;
};

// The kept copies of `name` in `folder`, from the oldest.
std::vector<KeptCopy> KeptCopiesOf(const std::string& folder, std::string_view name) {
  std::vector<KeptCopy> copies;
  for (const std::string& entry : KeptCopyNames(folder, name)) {
    const std::string path = folder + "/" + entry;
    struct stat info {};
    const bool is_folder = lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    copies.push_back({*KeptCopyOrder(name, entry), path, is_folder});
  }
  return copies;
}

// The first sequence after every copy kept in the second `stamp`, so that a
// copy made after older ones were removed still sorts as the newest.
int NextSequence(const std::vector<KeptCopy>& copies, const std::string& stamp) {
  int next = 1;
  for (const KeptCopy& copy : copies) {
    if (copy.order.first == stamp) next = std::max(next, copy.order.second + 1);
  }
  return next;
}

// Removes the oldest files and links among `copies` beyond `keep`.
void RemoveOldCopies(const std::vector<KeptCopy>& copies, size_t keep) {
  size_t removable = 0;
  for (const KeptCopy& copy : copies) removable += copy.folder ? 0 : 1;
  for (const KeptCopy& copy : copies) {
    if (removable <= keep) return;
    if (copy.folder) continue;
    unlink(copy.path.c_str());
    --removable;
  }
}

}  // namespace

std::string KeptCopyName(std::string_view name, const std::tm& kept_at, int sequence) {
  std::string kept = std::string(name) + std::string(kMarker) + Stamp(kept_at);
  if (sequence > 1) kept += "-" + std::to_string(sequence);
  return kept;
}

std::optional<std::pair<std::string, int>> KeptCopyOrder(std::string_view name, std::string_view entry) {
  if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kMarker)) return std::nullopt;
  const std::string_view rest = entry.substr(name.size() + kMarker.size());
  if (rest.size() < kStampLength || !IsStamp(rest.substr(0, kStampLength))) return std::nullopt;
  const std::string stamp(rest.substr(0, kStampLength));
  if (rest.size() == kStampLength) return std::make_pair(stamp, 1);
  const std::string_view sequence = rest.substr(kStampLength + 1);
  if (rest[kStampLength] != '-' || !AllDigits(sequence) || sequence.size() > 2) return std::nullopt;
  // Only the sequences KeptCopyName writes: 2..99, without a leading zero.
  const int number = std::stoi(std::string(sequence));
  if (number < 2 || std::to_string(number) != sequence) return std::nullopt;
  return std::make_pair(stamp, number);
}

std::vector<std::string> KeptCopyNames(const std::string& folder, std::string_view name) {
  std::vector<std::pair<std::pair<std::string, int>, std::string>> copies;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  while (const dirent* entry = readdir(dir)) {
    if (const auto order = KeptCopyOrder(name, entry->d_name)) copies.emplace_back(*order, entry->d_name);
  }
  closedir(dir);
  std::sort(copies.begin(), copies.end());
  std::vector<std::string> names;
  for (auto& copy : copies) names.push_back(std::move(copy.second));
  return names;
}

std::optional<std::string> KeepAside(const std::string& path, size_t keep, std::string& error) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  const std::string parent = file.parent_path().string();
  const std::string folder = parent.empty() ? "." : parent;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  errno = EEXIST;  // when every sequence of this second is taken
  for (int sequence = NextSequence(KeptCopiesOf(folder, name), Stamp(local)); sequence <= kMaxSequence; ++sequence) {
    const std::string kept = folder + "/" + KeptCopyName(name, local, sequence);
    if (RenameWithoutReplacing(path, kept) == 0) {
      RemoveOldCopies(KeptCopiesOf(folder, name), keep);
      return kept;
    }
    if (errno != EEXIST) break;
  }
  error = std::strerror(errno);
  return std::nullopt;
}

}  // namespace tallow
