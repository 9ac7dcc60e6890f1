// Row blends over raw B, G, R bytes: the vectorised inner loops that every
// crossfade, mask blend, glyph draw and masked picture draw is built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tallow {

/// The blends work on groups of 8 bytes; a group may straddle two pixels.
inline constexpr size_t kGroupBytes = 8;

/// The weight pair the row crossfades share: W1 = w, W2 = 256 - w. The engine
/// object keeps one and hands it to `CrossfadeRow`; `SetBlendWeights`,
/// `CrossfadeRowW`, `CrossfadeRowPixels` and `CrossfadeFrame` change it.
struct BlendWeights {
  int w = 0;  ///< W1, 0..256; W2 is always 256 - w
};

// Every function below clamps its byte count to the shortest span it is
// given, so it never reads or writes outside them. The destination may be the
// very same bytes as a source (in-place blends), but must not partly overlap
// one.

/// Sets the pair to W1 = w, W2 = 256 - w; w is clamped to 0..256.
void SetBlendWeights(BlendWeights& pair, int w);

/// D = (A x (255 - m) + B x m) >> 8 over `groups` groups of 8 bytes, except
/// that a group whose 8 mask bytes are all 0 copies A unchanged. A negative
/// count blends nothing. (So m = 255 over B = 255 gives 254.)
void MaskBlendRow(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                  std::span<const uint8_t> mask, int groups);

/// D = (B x W1 + A x W2) >> 8 with the shared pair, over `groups` groups.
void CrossfadeRow(const BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                  std::span<uint8_t> d, int groups);

/// Sets the pair to w (clamped to 0..256), then blends as `CrossfadeRow`.
void CrossfadeRowW(BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                   std::span<uint8_t> d, int w, int groups);

/// Sets the pair to w, then blends as `CrossfadeRow` over (pixels x 3) / 8
/// whole groups; the last bytes of the row that do not fill a group are
/// left untouched (10 pixels blend 24 bytes and leave the last 2 pixels).
void CrossfadeRowPixels(BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                        std::span<uint8_t> d, int w, int pixels);

// Byte runs of any length: the building blocks of the row and frame
// operations. The length is the shortest span's.

/// As `MaskBlendRow` over every byte; a last partial group follows the same
/// zero-group rule (used where a glyph row is cut at a surface edge).
void MaskBlendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                    std::span<const uint8_t> mask);

/// D = (A x (255 - m) + B x m) >> 8 on every byte, with no zero-group rule.
void MaskBlendPlainBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                         std::span<const uint8_t> mask);

/// D = (A x w + B x (256 - w)) >> 8; w is clamped to 0..256 (0 gives B, 256 gives A).
void CrossfadeBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d, int w);

/// D = (A x v) >> 8; v is clamped to 0..256.
void ScaleBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int v);

/// D = min(255, A + B).
void AddBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d);

/// D = min(255, A + c); c is clamped to 0..255.
void AddConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c);

/// D = max(0, A - c); c is clamped to 0..255.
void SubConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c);

}  // namespace tallow
