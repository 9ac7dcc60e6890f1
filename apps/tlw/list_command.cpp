// tlw list ARCHIVE: name, offset, size and kind of every entry.
#include <cstdio>
#include <filesystem>

#include "apps/tlw/tlw_commands.h"
#include "resources/archive_index.h"

namespace tallow::tlw {

namespace {

constexpr const char* kUsage =
    "usage: tlw list ARCHIVE\n"
    "Lists every entry: name, offset, size. Script archives (qz_data*.tlw)\n"
    "use the fixed index; every other archive the variable one.\n";

IndexFormat FormatFor(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.rfind("qz_data", 0) == 0 ? IndexFormat::Fixed : IndexFormat::Variable;
}

}  // namespace

int ListCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& path = args[0];
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "tlw: %s: no such file\n", path.c_str());
    return 1;
  }
  const ArchiveIndex index = ReadArchiveIndex(path, FormatFor(path));
  for (int i = 0; i < index.Count; ++i) {
    std::printf("%-32s %10d %10d\n", index.Names[i].c_str(), index.Offsets[i], index.Sizes[i]);
  }
  return 0;
}

}  // namespace tallow::tlw
