// PNG files: screenshots of the window picture, and picture import and
// export for the archive tool.
#pragma once

#include <string>

#include "graphics/surface.h"

namespace tallow {

/// Writes `picture` as a 24-bit RGB PNG. False (with `error`) on failure;
/// the file is written to a temporary name and renamed.
bool WritePng(const std::string& path, const Surface& picture, std::string* error);

/// Reads a PNG of any colour type into a 24-bit surface (alpha dropped,
/// grey expanded). False with `error` naming the reason for a damaged or
/// foreign file, or a picture larger than 8192 x 8192.
bool ReadPng(const std::string& path, Surface& picture, std::string* error);

}  // namespace tallow
