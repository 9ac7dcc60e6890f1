// Fuzz target: archive indexes of both formats read from arbitrary file
// bytes, then looked up and read entry by entry through the index.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/archive_index.h"

namespace {

/// An anonymous in-memory file that the reader opens by its /proc path, so
/// each run costs no disk write. Made once; rewritten and truncated per run.
struct MemoryFile {
  int fd = memfd_create("archive", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  /// Replaces the file's contents with `size` bytes from `data`.
  void Fill(const uint8_t* data, size_t size) const {
    if (ftruncate(fd, 0) != 0) std::abort();
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  }
};

/// Every entry the index lists must be found by its own name at or before
/// its position, and the first and last ones must read back at their sizes.
void CheckIndex(const tallow::ArchiveIndex& index) {
  if (index.Count != static_cast<int32_t>(index.Names.size())) std::abort();
  if (index.Names.size() != index.Offsets.size() || index.Names.size() != index.Sizes.size()) std::abort();
  for (int i = 0; i < std::min(index.Count, 64); ++i) {
    const int found = index.FindEntry(index.Names[i]);
    if (found < 0 || found > i) std::abort();
  }
  std::vector<uint8_t> out;
  for (int position : {0, index.Count - 1, index.Count, -1}) {
    const bool read = index.ReadEntry(position, out);
    if (read && out.size() != static_cast<size_t>(index.Sizes[position])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const MemoryFile file;
  if (file.fd < 0) std::abort();
  file.Fill(data, size);
  for (tallow::IndexFormat format : {tallow::IndexFormat::Fixed, tallow::IndexFormat::Variable}) {
    CheckIndex(tallow::ReadArchiveIndex(file.path, format));
  }
  return 0;
}
