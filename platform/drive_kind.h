// Tells whether a path lies on an optical (CD or DVD) drive, by the file
// system of the mount that holds it.
#pragma once

#include <string>
#include <string_view>

namespace tallow {

/// The file-system type of the mount that holds `absolute_path`, according to
/// `mounts`, text in the form of /proc/mounts (device, mount point, type, ...;
/// octal escapes such as "\040" in mount points decoded). The longest mount
/// point that is `absolute_path` or a folder above it wins, a later line over
/// an earlier one of the same length. "" when no line matches.
std::string MountTypeFor(std::string_view mounts, std::string_view absolute_path);

/// Whether `path` (relative to the current folder or absolute; symbolic
/// links followed as far as the path exists) lies on a file system of the
/// types "iso9660" or "udf". False when /proc/mounts cannot be read.
bool PathIsOnOpticalDrive(const std::string& path);

}  // namespace tallow
