// `LoadPicture`: finds a picture by name in the JPEG archive, then in the
// packed-picture archives 3, 2, 1, and decodes it into a surface.
#pragma once

#include <string>
#include <string_view>

#include "graphics/surface.h"
#include "resources/archive_set.h"

namespace tallow {

/// Loads the picture `name` (any letter case) into `surface`, resizing it to
/// the picture. Returns false and leaves `surface` unchanged when no archive
/// holds the name, or when the entry cannot be read or decoded (a damaged
/// entry is reported on standard error and treated as missing).
bool LoadPicture(const ArchiveSet& archives, std::string_view name, Surface& surface);

/// The same, but a damaged entry is described in `damage` (naming the
/// picture and its archive) instead of on standard error; `damage` is left
/// empty when the picture loaded or no archive holds it.
bool LoadPicture(const ArchiveSet& archives, std::string_view name, Surface& surface, std::string& damage);

}  // namespace tallow
