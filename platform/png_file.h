// PNG files: screenshots of the window picture, and picture import and
// export for the archive tool.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// Largest PNG file read, in bytes: more than the largest picture accepted (8192 x 8192) can take
/// when stored without compression.
inline constexpr uint64_t kMaxPngFileBytes = uint64_t{512} << 20;

/// Encodes `picture` as a 24-bit RGB PNG into `png`. False (with `error`) when libpng fails.
bool EncodePng(const Surface& picture, std::vector<uint8_t>& png, std::string* error);

/// Writes `picture` as a 24-bit RGB PNG: encoded in memory first, then written through
/// WriteFileAtomically (a fresh temporary file, flushed, renamed; removed on any failure, so a
/// full disk leaves no partial file and a link planted at the temporary name is never followed).
/// False with `error` naming the file and the reason.
bool WritePng(const std::string& path, const Surface& picture, std::string* error);

/// Decodes PNG bytes of any colour type into a 24-bit surface (alpha dropped, grey expanded).
/// False with `error` naming the reason for a damaged or foreign file, or a picture larger than
/// 8192 x 8192; `picture` is then left alone.
bool DecodePng(std::span<const uint8_t> png, Surface& picture, std::string* error);

/// Reads the regular file at `path` (at most kMaxPngFileBytes; a folder, FIFO or device is refused
/// without blocking) and decodes it as DecodePng does. Errors name the file.
bool ReadPng(const std::string& path, Surface& picture, std::string* error);

}  // namespace tallow
