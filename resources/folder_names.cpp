// Case-blind file look-up: a listing per folder, read once, and a walk over
// the path's components that keeps the caller's spelling once nothing matches.
#include "resources/folder_names.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace tallow {

// An empty folder gives the name unchanged; otherwise std::filesystem's "/" operator joins the
// two.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

// Only the bytes 'A'..'Z' change, so the result never depends on the locale; "QZ_Data.TLW" folds
// to "qz_data.tlw".
std::string FoldNameCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Example: base "game", relative "Data/sub/new.sav", disk holding only "game/DATA": "Data" matches
// "DATA", "sub" matches nothing, and the result is "game/DATA/sub/new.sav".
std::string FolderNames::Find(const std::string& base, std::string_view relative) {
  std::string path = base;
  bool searching = true;  // false below a component that exists in no spelling
  while (!relative.empty()) {
    const size_t end = relative.find('/');
    const std::string_view part = relative.substr(0, end);
    relative.remove_prefix(end == std::string_view::npos ? relative.size() : end + 1);
    // Empty parts from "a//b" or a trailing "/" add nothing to the path.
    if (part.empty()) continue;
    std::string name(part);
    // "." and ".." are joined as given, because directory_iterator never lists them.
    if (searching && part != "." && part != "..") {
      const std::optional<std::string> match = Match(path.empty() ? "." : path, part);
      if (match) name = *match;
      // Once a part exists in no spelling there is no folder below it to list, so later parts are
      // joined unchanged.
      searching = match.has_value();
    }
    path = JoinPath(path, name);
  }
  return path;
}

std::string FolderNames::FindFresh(const std::string& base, std::string_view relative) {
  // Every kept listing is dropped, not only the ones on this path.
  Forget();
  return Find(base, relative);
}

void FolderNames::Forget() { listings_.clear(); }

// The empty entry is inserted before the folder is read. A folder that cannot be read therefore
// stays cached as empty, or as partly read, until Forget. Inserting into std::map keeps references
// to earlier entries valid.
const FolderNames::Listing& FolderNames::ListingOf(const std::string& folder) {
  const auto known = listings_.find(folder);
  if (known != listings_.end()) return known->second;
  Listing& listing = listings_[folder];
  std::error_code ec;
  // The error_code overloads end the loop at the first error instead of throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    listing[FoldNameCase(name)].push_back(name);
  }
  // Sorting gives Match's fallback a fixed order, so the same variant is chosen on every run.
  for (auto& [folded, names] : listing) std::sort(names.begin(), names.end());
  return listing;
}

std::optional<std::string> FolderNames::Match(const std::string& folder, std::string_view name) {
  const Listing& listing = ListingOf(folder);
  const auto group = listing.find(FoldNameCase(name));
  if (group == listing.end()) return std::nullopt;
  const std::vector<std::string>& names = group->second;
  const auto exact = std::find(names.begin(), names.end(), name);
  // Several variants and none exact: the first in byte order, every time.
  const std::string chosen = exact != names.end() ? *exact : names.front();
  // Runs on every look-up of a clashing name; WarnClash limits the output to one message per
  // folder and folded name.
  if (names.size() > 1) WarnClash(folder, names, chosen);
  return chosen;
}

void FolderNames::WarnClash(const std::string& folder, const std::vector<std::string>& names,
                            const std::string& chosen) {
  if (!warned_.insert(folder + "/" + FoldNameCase(chosen)).second) return;
  std::cerr << "tallow: " << folder << ":";
  for (const std::string& name : names) std::cerr << " \"" << name << "\"";
  std::cerr << " differ only in case; \"" << chosen << "\" is used\n";
}

}  // namespace tallow
