// Reads an uncompressed 24-bit BMP file (the panic picture beside the game)
// into a surface.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/surface.h"

namespace tallow {

/// Largest width or height accepted, in pixels.
inline constexpr int kMaxBmpSide = 8192;

/// Largest BMP file read, in bytes: a 4096 x 4096 picture with room to spare. The picture is shown
/// at 800 x 600; a larger file is refused before it costs memory.
inline constexpr uint64_t kMaxBmpFileBytes = uint64_t{64} << 20;

/// Decodes `bytes` as a BMP with a BITMAPINFOHEADER (or a larger header),
/// 24 bits a pixel, no compression, rows bottom-up (or top-down for a
/// negative height) padded to 4 bytes. On success fills `out` (B, G, R, rows
/// from the top) and returns true. Anything else (another format, a size of
/// 0 or above kMaxBmpSide, pixel data that the file does not hold) returns
/// false with the reason in `error`, leaving `out` alone.
bool DecodeBmp24(std::span<const uint8_t> bytes, Surface& out, std::string& error);

/// Reads the file at `path` and decodes it as DecodeBmp24 does. Only a regular file of at most
/// kMaxBmpFileBytes is read (a folder, FIFO or device is refused without blocking). False with
/// the reason in `error`, leaving `out` alone.
bool ReadBmpFile(const std::string& path, Surface& out, std::string& error);

}  // namespace tallow
