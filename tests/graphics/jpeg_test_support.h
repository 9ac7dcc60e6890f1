// JPEG bytes for the picture tests: real pictures from libjpeg's encoder,
// and hand-made progressive files whose scans carry no data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "graphics/surface.h"

namespace tallow::test {

/// `s` as a JPEG of quality 95, baseline or with libjpeg's usual
/// progressive script (ten scans for colour).
inline std::vector<uint8_t> EncodeJpeg(const Surface& s, bool progressive = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(s.width);
  c.image_height = static_cast<JDIMENSION>(s.height);
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(s.Row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

/// A progressive JPEG of three full-size components and `scans` DC scans
/// with no entropy data at all (libjpeg reads them as zeros, a grey
/// picture): what a file of thousands of scans in a few bytes each is made
/// of. With one scan it is little more than a header.
inline std::vector<uint8_t> EmptyScansJpeg(int width, int height, int scans) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto segment = [&out](uint8_t code, const std::vector<uint8_t>& payload) {
    const size_t length = payload.size() + 2;
    out.insert(out.end(), {0xFF, code, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    out.insert(out.end(), payload.begin(), payload.end());
  };
  std::vector<uint8_t> table(65, 1);
  table[0] = 0;
  segment(0xDB, table);
  segment(0xC2, {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
                 static_cast<uint8_t>(width), 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  // DC table 0: the one-bit code 0 is difference category 0.
  std::vector<uint8_t> huffman(18, 0);
  huffman[1] = 1;
  segment(0xC4, huffman);
  for (int i = 0; i < scans; ++i) segment(0xDA, {3, 1, 0, 2, 0, 3, 0, 0, 0, 0});
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace tallow::test
