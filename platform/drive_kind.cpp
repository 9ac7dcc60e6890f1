// Mount table lookup for optical drives.
#include "platform/drive_kind.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tallow {

namespace {

// Decodes the octal escapes (\040 space, \011 tab, \012 newline, \134
// backslash) that the kernel writes into mount points.
std::string DecodeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // An escape needs three characters after the backslash; a shorter tail is copied literally.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      bool octal = true;
      int value = 0;
      for (char c : digits) {
        octal = octal && c >= '0' && c <= '7';
        // `value` is computed even from non-octal characters but used only when all three are
        // octal. The check `value < 256` keeps escapes such as \400 literal.
        value = value * 8 + (c - '0');
      }
      if (octal && value < 256) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

// Whether `mount_point` is `path` or one of the folders above it.
bool Holds(std::string_view mount_point, std::string_view path) {
  // The root mount holds every absolute path.
  if (mount_point == "/") return !path.empty() && path.front() == '/';
  if (path.substr(0, mount_point.size()) != mount_point) return false;
  // The boundary check makes "/mnt/cd" hold "/mnt/cd/x" but not "/mnt/cdrom".
  return path.size() == mount_point.size() || path[mount_point.size()] == '/';
}

}  // namespace

std::string MountTypeFor(std::string_view mounts, std::string_view absolute_path) {
  std::string best_type;
  size_t best_length = 0;
  bool found = false;
  std::istringstream lines{std::string(mounts)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mount_point, type;
    if (!(fields >> device >> mount_point >> type)) continue;
    mount_point = DecodeMountField(mount_point);
    // "/mnt/cd/" and "/mnt/cd" name the same folder.
    while (mount_point.size() > 1 && mount_point.back() == '/') mount_point.pop_back();
    if (!Holds(mount_point, absolute_path)) continue;
    // The longest matching mount point wins. On equal length a later line replaces an earlier one,
    // so for two lines mounting "/media/disc" the last line's type is returned.
    if (found && mount_point.size() < best_length) continue;
    found = true;
    best_length = mount_point.size();
    best_type = type;
  }
  // Returns an empty string when no line holds the path.
  return best_type;
}

bool PathIsOnOpticalDrive(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  // The path is made absolute and then weakly canonical, resolving the symlinks and dot segments
  // of its existing part before it is compared with mount points. Any error means "not optical".
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return false;
  const std::filesystem::path full = std::filesystem::weakly_canonical(absolute, error);
  if (error) return false;
  std::ifstream file("/proc/mounts");
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  const std::string type = MountTypeFor(text.str(), full.string());
  // Only the ISO 9660 and UDF filesystem types count as an optical drive.
  return type == "iso9660" || type == "udf";
}

}  // namespace tallow
