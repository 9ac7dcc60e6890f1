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

// One line when the export stops at background set `name` because the next
// file would pass `limits`.
void WarnExportStopped(const std::string& name, int written, uint64_t bytes, const BackgroundExportLimits& limits) {
  std::fprintf(stderr,
               "tallow: background export stopped at \"%s\" after %d files of %llu bytes in all "
               "(at most %d files and %llu bytes are written)\n",
               name.c_str(), written, static_cast<unsigned long long>(bytes), limits.files,
               static_cast<unsigned long long>(limits.bytes));
}

}  // namespace

void Scene::ReadDefinitions(ScriptStore& scripts, std::string_view key, const std::string& export_dir) {
  SpriteDefinitions = ReadSpriteDefinitions(DefinitionLines(scripts, archives_, "_sprset", key));
  bool debug_out = false;
  BackgroundDefinitions = ReadBackgroundDefinitions(DefinitionLines(scripts, archives_, "_bgset", key), debug_out);
  if (!debug_out) return;
  // A game's own script never decides that files are written, nor where:
  // only a developer who asked for the export on the command line gets it.
  if (export_dir.empty()) {
    std::fprintf(stderr, "tallow: _bgset asks for $DEBUG_OUT; start with --debug-out DIR to export its backgrounds\n");
    return;
  }
  ExportBackgrounds(export_dir);
}

int Scene::ExportBackgrounds(const std::string& folder, const BackgroundExportLimits& limits) {
  const std::filesystem::path path(folder);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) {
    std::fprintf(stderr, "tallow: cannot create %s: %s\n", path.string().c_str(), error.message().c_str());
    return 0;
  }
  int written = 0;
  uint64_t bytes_written = 0;
  for (const DefinitionSet::Definition& d : BackgroundDefinitions.All()) {
    if (d.name == "END" || d.name == "end") continue;
    if (!IsSafeExportName(d.name)) {
      std::fprintf(stderr, "tallow: background set \"%s\" is not a plain file name; not exported\n",
                   d.name.c_str());
      continue;
    }
    if (written >= limits.files) {
      WarnExportStopped(d.name, written, bytes_written, limits);
      break;
    }
    if (!LoadBackground("#" + d.name, surfaces_.BgSurface)) continue;
    const std::vector<uint8_t> bytes = EncodeBmp(surfaces_.BgSurface);
    if (bytes.empty()) continue;
    if (bytes_written + bytes.size() > limits.bytes) {
      WarnExportStopped(d.name, written, bytes_written, limits);
      break;
    }
    if (!WriteFileAtomically((path / (d.name + ".bmp")).string(), bytes)) continue;
    ++written;
    bytes_written += bytes.size();
  }
  return written;
}

}  // namespace tallow
