// Builds small games in a temporary folder for the engine's tests: scripts
// are written as UTF-8 and packed as the archive tool packs them.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "resources/archive_writer.h"
#include "resources/script_mask.h"
#include "tests/support/test_files.h"

namespace tallow::testing_support {

using test_support::TempFolder;
using test_support::WriteBytes;


/// UTF-8 script text to the stored form: Shift-JIS lines, each NUL-ended.
inline std::string ScriptBytes(const std::string& utf8) {
  std::string out;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    out += Utf8ToSjis(utf8.substr(start, end - start));
    out += '\0';
    start = end + 1;
  }
  return out;
}

/// Writes qz_data.tlw with the given scripts (name -> UTF-8 text) and an
/// empty qz_gra.tlw into `folder`.
inline void WriteGame(const std::string& folder, const std::map<std::string, std::string>& scripts,
                      bool with_pictures = true, std::string_view key = kDefaultScriptKey) {
  std::filesystem::create_directories(folder);
  std::vector<ArchiveEntrySource> entries;
  for (const auto& [name, text] : scripts) entries.push_back({name, MaskScript(ScriptBytes(text), key)});
  std::vector<uint8_t> bytes;
  std::string error;
  BuildFixedArchive(entries, bytes, &error);
  WriteBytes(folder + "/qz_data.tlw", bytes);
  if (!with_pictures) return;
  BuildVariableArchive({}, 0, bytes, &error);
  WriteBytes(folder + "/qz_gra.tlw", bytes);
}


// Renames everything below `folder` to upper case, as a disc shows it.
inline void UpperCaseEverything(const std::string& folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) paths.push_back(entry.path());
  // Deepest first, so a folder is renamed after what it holds.
  std::sort(paths.rbegin(), paths.rend());
  for (const std::filesystem::path& path : paths) {
    std::string upper = path.filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(path, path.parent_path() / upper);
  }
}

}  // namespace tallow::testing_support
