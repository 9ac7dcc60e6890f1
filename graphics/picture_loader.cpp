#include "graphics/picture_loader.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

using Decoder = bool (*)(std::span<const uint8_t>, Surface&, std::string*);

// Reads entry `position` of `index` and decodes it into `surface`.
bool LoadEntry(const ArchiveIndex& index, int position, Decoder decode, std::string_view name, Surface& surface) {
  std::vector<uint8_t> bytes;
  std::string error = "cannot read the entry";
  if (index.ReadEntry(position, bytes) && decode(bytes, surface, &error)) return true;
  std::fprintf(stderr, "tallow: picture %.*s in %s: %s\n", static_cast<int>(name.size()), name.data(),
               index.FileName.c_str(), error.c_str());
  return false;
}

}  // namespace

bool LoadPicture(const ArchiveSet& archives, std::string_view name, Surface& surface) {
  const std::string upper = UpperCaseName(name);
  if (const int pos = archives.gjp.FindEntry(upper); pos >= 0) {
    return LoadEntry(archives.gjp, pos, DecodeJpegPicture, upper, surface);
  }
  for (int k = static_cast<int>(archives.gra.size()) - 1; k >= 0; --k) {
    const ArchiveIndex& index = archives.gra[static_cast<size_t>(k)];
    if (const int pos = index.FindEntry(upper); pos >= 0) {
      return LoadEntry(index, pos, DecodePackedPicture, upper, surface);
    }
  }
  return false;
}

}  // namespace tallow
