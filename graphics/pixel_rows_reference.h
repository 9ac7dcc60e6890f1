// Plain byte loops for the vectorised byte-run blends of pixel_rows.h: the
// path on machines without SSE2, and the yardstick the vector code is tested by.
#pragma once

#include <cstdint>
#include <span>

namespace tallow::reference {

// Same contracts as the functions of the same names in pixel_rows.h
// (lengths clamped to the shortest span, weights and constants clamped).

void MaskBlendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                    std::span<const uint8_t> mask);
void MaskBlendPlainBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                         std::span<const uint8_t> mask);
void CrossfadeBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d, int w);
void ScaleBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int v);
void AddBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d);
void AddConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c);
void SubConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c);

}  // namespace tallow::reference
