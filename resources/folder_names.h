// Finding a file of the game or save folder whatever the case of its name:
// folders copied from Windows discs spell "qz_data.tlw" as "QZ_DATA.TLW".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// `folder` joined with `name` as a path; `name` alone when `folder` is empty.
std::string JoinPath(const std::string& folder, const std::string& name);

/// `name` with ASCII A-Z made a-z; every other byte (the bytes of UTF-8
/// characters among them) stays as it is.
std::string FoldNameCase(std::string_view name);

/// Maps relative paths onto the names on disk, one path component at a
/// time and without regard to ASCII case. Each folder is listed once and
/// the listing kept, so many look-ups in one folder cost one read of it.
class FolderNames {
 public:
  /// The path of `relative` ("/"-separated) below `base` (empty = the
  /// current folder; `base` itself is taken as spelled) with each component
  /// spelled as on disk. The exact spelling wins over a case variant; two
  /// or more names that differ only in case are reported once on stderr.
  /// From the first component that exists in no spelling on, the rest keeps
  /// the spelling given, so a file that is missing (or about to be created)
  /// gets exactly the name the caller asked for.
  std::string Find(const std::string& base, std::string_view relative);

  /// Find on fresh listings: for a file about to be written, so that it
  /// replaces whatever spelling is on disk now.
  std::string FindFresh(const std::string& base, std::string_view relative);

  /// Drops every listing kept (after files were created, renamed or removed).
  void Forget();

 private:
  /// One folder's names, grouped by their folded spelling.
  using Listing = std::map<std::string, std::vector<std::string>>;

  /// The listing of `folder`, read on first use.
  const Listing& ListingOf(const std::string& folder);
  /// The on-disk spelling of `name` in `folder`; none when the folder
  /// holds it in no spelling.
  std::optional<std::string> Match(const std::string& folder, std::string_view name);
  /// Reports the names of `folder` that differ only in case, once each.
  void WarnClash(const std::string& folder, const std::vector<std::string>& names, const std::string& chosen);

  std::map<std::string, Listing> listings_;
  std::set<std::string> warned_;  ///< folder + "/" + folded name of each clash reported
};

}  // namespace tallow
