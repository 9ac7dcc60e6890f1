// PNG encoding and decoding in memory through libpng; the files themselves
// go through the shared regular-file reader and the atomic writer.
#include "platform/png_file.h"

#include <png.h>

#include <cstring>

#include "resources/atomic_file.h"
#include "resources/regular_file.h"

namespace tallow {

namespace {

// Passed to png_set_user_limits as the width and height limit, so a picture wider or taller than
// this fails inside png_read_info and comes back through KeepError as a damaged file.
constexpr png_uint_32 kMaxSide = 8192;
// A PNG signature is 8 bytes long; DecodePng checks them with png_sig_cmp and then tells libpng
// through png_set_sig_bytes that they are already consumed.
constexpr size_t kSignatureBytes = 8;

// A null `error` means the caller wants only the boolean.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// libpng's own handlers print to stderr; these keep the reason for the caller's message.
[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
  // The error pointer is the `reason` string each caller passes at creation; png_longjmp then
  // returns to that caller's setjmp, which frees the structs and reports `reason`.
  if (auto* reason = static_cast<std::string*>(png_get_error_ptr(png))) *reason = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The write callback: the io pointer is EncodePng's `out` vector, so every chunk libpng emits is
// appended and the whole file builds up in memory.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output goes to a vector, so there is nothing to flush.
void NoFlush(png_structp) {}

// The bytes still to be decoded; libpng reads them through ReadFromSpan.
struct SpanReader {
  // Shrinks from the front as libpng consumes bytes.
  std::span<const uint8_t> rest;
};

void ReadFromSpan(png_structp png, png_bytep data, png_size_t length) {
  auto* reader = static_cast<SpanReader*>(png_get_io_ptr(png));
  // A read past the end goes through KeepError with this text, so a truncated file is reported as
  // damaged.
  if (length > reader->rest.size()) png_error(png, "cut short");
  std::memcpy(data, reader->rest.data(), length);
  reader->rest = reader->rest.subspan(length);
}

}  // namespace

bool EncodePng(const Surface& picture, std::vector<uint8_t>& png_bytes, std::string* error) {
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, KeepError, IgnoreWarning);
  // The info struct is made only when the write struct exists; either failing is reported as out
  // of memory.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    SetError(error, "out of memory");
    return false;
  }
  // These are declared before setjmp, so a longjmp back into this frame finds them still
  // constructed and the normal return destroys them.
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
  // Nonzero only when KeepError has jumped back here; `png_bytes` is then left untouched.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "cannot encode the picture as PNG: " + reason);
    return false;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  // 8 bits a channel, RGB, no interlacing; the int sizes are cast to libpng's unsigned type.
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each pixel's first and third bytes are swapped, so surface bytes {10, 20, 30} go out as {30,
  // 20, 10}; DecodePng's png_set_bgr applies the reverse.
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* src = picture.Row(y);
    for (int x = 0; x < picture.width; ++x) {
      row[x * 3 + 0] = src[x * 3 + 2];
      row[x * 3 + 1] = src[x * 3 + 1];
      row[x * 3 + 2] = src[x * 3 + 0];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The caller's vector is replaced only after the whole file has been written.
  png_bytes = std::move(out);
  return true;
}

bool WritePng(const std::string& path, const Surface& picture, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodePng(picture, bytes, &reason)) {
    SetError(error, path + ": " + reason);
    return false;
  }
  AtomicWriteOptions options;
  options.error = &reason;
  // A failed encode is prefixed with the path here, while the atomic writer's message is passed on
  // unchanged.
  if (WriteFileAtomically(path, bytes, options)) return true;
  SetError(error, reason);
  return false;
}

bool DecodePng(std::span<const uint8_t> bytes, Surface& picture, std::string* error) {
  // Input shorter than the signature, or with the wrong signature, is refused before libpng is set
  // up.
  if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) {
    SetError(error, "not a PNG file");
    return false;
  }
  std::string reason;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(error, "out of memory");
    return false;
  }
  // Reading starts after the signature that has already been checked; `reader` and `decoded` come
  // before setjmp for the same reason as in EncodePng.
  SpanReader reader{bytes.subspan(kSignatureBytes)};
  Surface decoded;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "damaged (" + reason + ")");
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromSpan);
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  // The sizes are read before the transforms, which change only the pixel layout.
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Palette and low-depth grey are expanded to 8 bits, 16-bit samples are cut to 8, alpha is
  // dropped, grey becomes RGB, and the byte order is set to match the surface layout EncodePng
  // writes.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // This makes png_get_rowbytes reflect the transforms above.
  png_read_update_info(png, info);
  // Rows must come out at exactly 3 bytes a pixel (width 100 gives 300); any other layout is
  // refused before rows are read into the surface.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "a colour layout that cannot be read");
    return false;
  }
  // The user limits keep both sides at 8192 or less, so the casts to int hold.
  decoded.Resize(static_cast<int>(width), static_cast<int>(height));
  // An Adam7 file gives 7 passes, others 1; each pass reads every row again into the same surface
  // row, adding that pass's pixels.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, decoded.Row(static_cast<int>(y)), nullptr);
  }
  // This reads the chunks after the image data, so damage there still jumps to the setjmp branch.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's surface changes only after a full decode.
  picture = std::move(decoded);
  return true;
}

bool ReadPng(const std::string& path, Surface& picture, std::string* error) {
  std::vector<uint8_t> bytes;
  // The size cap keeps an oversized file from being read into memory at all.
  const FileReadResult read = ReadRegularFile(path, kMaxPngFileBytes, bytes);
  if (!read.ok()) {
    SetError(error, path + ": " + DescribeFileRead(read, kMaxPngFileBytes));
    return false;
  }
  std::string reason;
  if (DecodePng(bytes, picture, &reason)) return true;
  SetError(error, path + ": " + reason);
  return false;
}

}  // namespace tallow
