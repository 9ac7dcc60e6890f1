/*
 * Finds a picture by its upper-cased name, first in the JPEG archive and then in the packed
 * archives from the last to the first, and decodes the first entry found with that archive's
 * decoder. The first archive holding the name decides the result; a damaged entry is not looked
 * for elsewhere. A failure to read or decode becomes a damage text naming the picture and archive,
 * which the shorter overload prints to standard error.
 */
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

// Reads entry `position` of `index` and decodes it into `surface`; what is
// wrong with a damaged entry goes to `damage`.
bool LoadEntry(const ArchiveIndex& index, int position, Decoder decode, std::string_view name, Surface& surface,
               std::string& damage) {
  std::vector<uint8_t> bytes;
  // Preset so a failed `ReadEntry`, which gives no reason, still has one; a decoder failure
  // replaces it.
  std::string error = "cannot read the entry";
  if (index.ReadEntry(position, bytes) && decode(bytes, surface, &error)) return true;
  damage = "picture " + std::string(name) + " in " + index.FileName + ": " + error;
  return false;
}

}  // namespace

bool LoadPicture(const ArchiveSet& archives, std::string_view name, Surface& surface) {
  std::string damage;
  if (LoadPicture(archives, name, surface, damage)) return true;
  // A name held by no archive leaves `damage` empty, so it returns false without printing.
  if (!damage.empty()) std::fprintf(stderr, "tallow: %s\n", damage.c_str());
  return false;
}

bool LoadPicture(const ArchiveSet& archives, std::string_view name, Surface& surface, std::string& damage) {
  const std::string upper = UpperCaseName(name);
  damage.clear();
  if (const int pos = archives.gjp.FindEntry(upper); pos >= 0) {
    return LoadEntry(archives.gjp, pos, DecodeJpegPicture, upper, surface, damage);
  }
  // Walks `gra` from its last index down, so a later archive's entry hides a same-named one in an
  // earlier archive.
  for (int k = static_cast<int>(archives.gra.size()) - 1; k >= 0; --k) {
    const ArchiveIndex& index = archives.gra[static_cast<size_t>(k)];
    if (const int pos = index.FindEntry(upper); pos >= 0) {
      return LoadEntry(index, pos, DecodePackedPicture, upper, surface, damage);
    }
  }
  return false;
}

}  // namespace tallow
