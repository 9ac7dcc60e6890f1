// Helpers for the screens' tests: a stand-in for the window's picture that
// the fake hosts copy into, and an archive of test pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "graphics/packed_picture_encoder.h"
#include "graphics/surface.h"
#include "graphics/surface_copy.h"
#include "resources/archive_set.h"
#include "resources/archive_writer.h"
#include "tests/support/test_files.h"

namespace tallow::test {

/// The window's 800 x 600 picture as the hosts draw it.
struct FakeWindow {
  Surface picture{kScreenWidth, kScreenHeight};
  int copies = 0;

  void Copy(const Surface& from, Rect area, int x, int y) {
    CopyRect(from, area, picture, x, y);
    ++copies;
  }
};

/// Writes the pictures into a graphics archive in `folder` and reads it.
inline void LoadPictureArchive(const test_support::TempFolder& folder, const std::map<std::string, Surface>& pictures,
                               ArchiveSet& archives) {
  std::vector<ArchiveEntrySource> entries;
  for (const auto& [name, surface] : pictures) entries.push_back({name, EncodePackedPicture(surface)});
  std::vector<uint8_t> bytes;
  BuildVariableArchive(entries, 0, bytes, nullptr);
  test_support::WriteBytes(folder.Sub("qz_gra.tlw"), bytes);
  archives.ReadDataIndexes(folder.path(), "NULL", {}, {});
}

/// A picture of one grey level, each row `width` pixels.
inline Surface Grey(int width, int height, uint8_t level) {
  Surface s(width, height);
  std::fill(s.pixels.begin(), s.pixels.end(), level);
  return s;
}

}  // namespace tallow::test
