#include "graphics/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace tallow {

namespace {

// libjpeg reports fatal errors through a callback that must not return:
// jump back to the decoder with the message.
struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnFatalError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, trap->message);
  std::longjmp(trap->jump, 1);
}

void OnWarning(j_common_ptr, int) {}

// Runs the decoder into `picture`, which lives in the caller's frame so that
// nothing the error jump may skip over is left half-made here.
bool DecodeInto(std::span<const uint8_t> bytes, Surface& picture, jpeg_decompress_struct& cinfo,
                ErrorTrap& trap, std::string* error) {
  if (setjmp(trap.jump)) {
    if (error) *error = std::string("damaged JPEG: ") + trap.message;
    return false;
  }
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxPictureSide ||
      cinfo.image_height > kMaxPictureSide) {
    if (error) *error = "JPEG size out of range";
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  picture.Resize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = picture.Row(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpegPicture(std::span<const uint8_t> bytes, Surface& out, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "empty JPEG entry";
    return false;
  }
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap{};
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = OnFatalError;
  trap.mgr.emit_message = OnWarning;
  jpeg_create_decompress(&cinfo);
  Surface picture;
  const bool ok = DecodeInto(bytes, picture, cinfo, trap, error);
  jpeg_destroy_decompress(&cinfo);
  if (ok) out = std::move(picture);
  return ok;
}

}  // namespace tallow
