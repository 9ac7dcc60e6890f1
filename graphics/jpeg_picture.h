// Baseline JPEG pictures (the JPEG archive and animation frames) decoded
// into 24-bit surfaces with libjpeg-turbo, within the picture budget.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/picture_budget.h"
#include "graphics/surface.h"

namespace tallow {

/// The most scans a JPEG may have. A baseline picture has one (three when its
/// components are stored apart); the usual progressive script has ten and
/// tuned encoders a few dozen. Every scan is a pass over the whole picture,
/// so a file of thousands of empty scans would hold the player for minutes.
inline constexpr int kMaxJpegScans = 64;

/// What libjpeg may allocate besides the picture, per byte of decoded
/// picture: a progressive picture keeps every component's coefficients
/// (two bytes a sample, so two per output byte for full-size colour), plus
/// a fixed allowance for tables and row buffers.
inline constexpr uint64_t kJpegMemoryPerPictureByte = 2;
inline constexpr uint64_t kJpegWorkingMemory = uint64_t{16} << 20;

/// Decodes a JPEG (JFIF) picture into `out` (resized to the picture). Grey
/// pictures are expanded to B = G = R. False with a reason in `error` for a
/// damaged or foreign entry, one outside the picture budget (sides above
/// kMaxPictureSide, or more pixels than the entry's size allows; checked
/// from the header before any pixel is decoded), one of more than
/// kMaxJpegScans scans, or one whose decoding needs more memory than
/// kJpegMemoryPerPictureByte x the picture's bytes + kJpegWorkingMemory;
/// `out` is then unchanged.
bool DecodeJpegPicture(std::span<const uint8_t> bytes, Surface& out, std::string* error);

}  // namespace tallow
