// Files a script names in the game folder itself (a movie): the name made a
// path inside that folder, and names that would lead out of it refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "resources/folder_names.h"

namespace tallow {

/// The file name `name` (UTF-8) that a script gives for a file of the game folder, as a path
/// relative to that folder: "\" separates folders as in games written for Windows, empty and "."
/// parts are dropped and ".." takes back the part before it. None for a name that would leave the
/// folder (an absolute name, a drive such as "C:", a ".." above the folder) and for one that names
/// no file (empty, or the folder itself).
std::optional<std::string> GameRelativePath(std::string_view name);

/// The path of the game folder's file `name` below `game_dir` (see GameRelativePath), also checked
/// after the symbolic links on its way are followed, so that a link inside the folder cannot lead
/// out of it. None with `error` saying why for a name that leaves the folder. The file need not
/// exist; what it is, is the caller's to check. Each part of the name is found in any case through
/// `names` (a resolver of its own when not given).
std::optional<std::string> ResolveGameFile(const std::string& game_dir, std::string_view name, FolderNames& names,
                                           std::string& error);
std::optional<std::string> ResolveGameFile(const std::string& game_dir, std::string_view name, std::string& error);

/// As ResolveGameFile, and the file must also be there as a regular file (not
/// a FIFO, a folder or a link to a device); otherwise none, `error` saying why.
std::optional<std::string> FindGameFolderFile(const std::string& game_dir, std::string_view name, FolderNames& names,
                                              std::string& error);

}  // namespace tallow
