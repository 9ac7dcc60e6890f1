// Reading the sprite and background set definitions at start-up, and the
// developer export of the composite backgrounds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/scene.h"
#include "resources/atomic_file.h"

namespace tallow {

namespace {

constexpr const char* kExportFolder = "BMP";

// The lines of a definition script, or none when it is missing. The views
// point into the definition buffer and last until the next load.
std::vector<std::string_view> DefinitionLines(ScriptStore& scripts, const ArchiveSet& archives,
                                              std::string_view name, std::string_view key) {
  std::vector<std::string_view> lines;
  if (!scripts.Load(archives, name, kDefinitionScript, key)) return lines;
  scripts.definition_pos = 0;
  while (scripts.definition_pos < scripts.definition_size) {
    lines.push_back(scripts.NextDefinitionLine(scripts.definition_pos));
  }
  return lines;
}

}  // namespace

void Scene::ReadDefinitions(ScriptStore& scripts, std::string_view key, const std::string& game_dir) {
  SpriteDefinitions = ReadSpriteDefinitions(DefinitionLines(scripts, archives_, "_sprset", key));
  bool debug_out = false;
  BackgroundDefinitions = ReadBackgroundDefinitions(DefinitionLines(scripts, archives_, "_bgset", key), debug_out);
  if (debug_out) ExportBackgrounds(game_dir);
}

int Scene::ExportBackgrounds(const std::string& game_dir) {
  const std::filesystem::path folder = std::filesystem::path(game_dir) / kExportFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "tallow: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 0;
  }
  int written = 0;
  for (const DefinitionSet::Definition& d : BackgroundDefinitions.All()) {
    if (d.name == "END" || d.name == "end") continue;
    if (!IsSafeExportName(d.name)) {
      std::fprintf(stderr, "tallow: background set \"%s\" is not a plain file name; not exported\n",
                   d.name.c_str());
      continue;
    }
    if (!LoadBackground("#" + d.name, surfaces_.BgSurface)) continue;
    const std::vector<uint8_t> bytes = EncodeBmp(surfaces_.BgSurface);
    if (bytes.empty()) continue;
    if (WriteFileAtomically((folder / (d.name + ".bmp")).string(), bytes)) ++written;
  }
  return written;
}

}  // namespace tallow
