// Game-folder file names: lexical resolution first, then the same check on
// the path with its links followed.
#include "resources/game_file_path.h"

#include "resources/regular_file.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace tallow {
namespace {

// Whether `inner` lies below `folder` (both absolute and normal).
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& inner) {
  // lexically_relative gives ".." first for a path outside the folder, "." for the folder itself,
  // and empty when no relative form exists. For example, "/g" with "/g/a/b" gives "a/b", which is
  // inside.
  const std::filesystem::path relative = inner.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

std::optional<std::string> GameRelativePath(std::string_view name) {
  // A leading "/" or "\" is absolute for either system.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
  // "C:movie.avi" and "C:\movie.avi" name a drive of their own.
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  std::vector<std::string_view> parts;
  while (!name.empty()) {
    const size_t end = name.find_first_of("/\\");
    const std::string_view part = name.substr(0, end);
    name.remove_prefix(end == std::string_view::npos ? name.size() : end + 1);
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
      continue;
    }
    // A ".." at the top is refused, not clamped: "../x" gives none, while "a/../x" gives "x".
    if (parts.empty()) return std::nullopt;
    parts.pop_back();
  }
  // "a/.." or "." leaves no parts, and so names no file.
  if (parts.empty()) return std::nullopt;
  std::string path(parts.front());
  // Joined with "/" because FolderNames::Find splits only on "/".
  for (size_t i = 1; i < parts.size(); ++i) path.append("/").append(parts[i]);
  return path;
}

std::optional<std::string> ResolveGameFile(const std::string& game_dir, std::string_view name, std::string& error) {
  // A resolver of its own lists every folder anew for this one call.
  FolderNames names;
  return ResolveGameFile(game_dir, name, names, error);
}

std::optional<std::string> ResolveGameFile(const std::string& game_dir, std::string_view name, FolderNames& names,
                                           std::string& error) {
  const std::optional<std::string> relative = GameRelativePath(name);
  if (!relative) {
    error = "not a file of the game folder";
    return std::nullopt;
  }
  const std::filesystem::path folder = game_dir.empty() ? "." : game_dir;
  const std::filesystem::path path = names.Find(folder.string(), *relative);
  std::error_code ec;
  // weakly_canonical follows the links of the part that exists and normalizes the rest, so a
  // missing file can still be checked. Canonicalizing both sides lets Inside compare like with
  // like. If "movies" links to "/tmp", then "movies/x.avi" resolves outside the folder.
  const std::filesystem::path real_folder = std::filesystem::weakly_canonical(folder, ec);
  // The second call is skipped after a first failure, so ec keeps the first error for the message.
  const std::filesystem::path real_path = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(path, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  if (!Inside(real_folder, real_path)) {
    error = "a link leads out of the game folder";
    return std::nullopt;
  }
  // The path is returned as Find built it, with its links not followed.
  return path.string();
}

std::optional<std::string> FindGameFolderFile(const std::string& game_dir, std::string_view name, FolderNames& names,
                                              std::string& error) {
  std::optional<std::string> path = ResolveGameFile(game_dir, name, names, error);
  if (!path) return std::nullopt;
  const FileReadResult file = CheckRegularFile(*path, UINT64_MAX);
  if (file.ok()) return path;
  // The same limit as in the check is passed, so the message describes that result.
  error = DescribeFileRead(file, UINT64_MAX);
  return std::nullopt;
}

}  // namespace tallow
