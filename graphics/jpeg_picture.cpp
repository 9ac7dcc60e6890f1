#include "graphics/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace tallow {

namespace {

// libjpeg reports fatal errors through a callback that must not return:
// jump back to the decoder with the message. The scan limit leaves the same
// way from the progress callback.
struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 32];
};

ErrorTrap& TrapOf(j_common_ptr cinfo) { return *reinterpret_cast<ErrorTrap*>(cinfo->err); }

void OnFatalError(j_common_ptr cinfo) {
  ErrorTrap& trap = TrapOf(cinfo);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  std::snprintf(trap.message, sizeof trap.message, "damaged JPEG: %s", text);
  std::longjmp(trap.jump, 1);
}

void OnWarning(j_common_ptr, int) {}

// Called by libjpeg between pieces of input: stops a picture once it has
// started more scans than any real one has.
void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
  ErrorTrap& trap = TrapOf(cinfo);
  std::snprintf(trap.message, sizeof trap.message, "JPEG of more than %d scans", kMaxJpegScans);
  std::longjmp(trap.jump, 1);
}

// Whether the picture the header describes fits the budget of an entry of
// `entry_bytes`; kept apart so that no string lives in the frame that the
// error jump leaves.
bool FitsBudget(const jpeg_decompress_struct& cinfo, size_t entry_bytes, std::string* error) {
  const uint64_t width = cinfo.image_width;
  const uint64_t height = cinfo.image_height;
  std::string reason;
  if (FitsPictureBudget(width, height, width * height * 3, entry_bytes, &reason)) return true;
  if (error) *error = "JPEG " + reason;
  return false;
}

// Runs the decoder into `picture`, which lives in the caller's frame so that
// nothing the error jump may skip over is left half-made here.
bool DecodeInto(std::span<const uint8_t> bytes, Surface& picture, jpeg_decompress_struct& cinfo,
                ErrorTrap& trap, std::string* error) {
  if (setjmp(trap.jump)) {
    if (error) *error = trap.message;
    return false;
  }
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!FitsBudget(cinfo, bytes.size(), error)) return false;
  const uint64_t picture_bytes = uint64_t{cinfo.image_width} * cinfo.image_height * 3;
  // Beyond this libjpeg would need a backing store, which it has none of:
  // a progressive picture asking for more fails with an error instead.
  cinfo.mem->max_memory_to_use = static_cast<long>(picture_bytes * kJpegMemoryPerPictureByte + kJpegWorkingMemory);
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
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = OnFatalError;
  trap.mgr.emit_message = OnWarning;
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  Surface picture;
  const bool ok = DecodeInto(bytes, picture, cinfo, trap, error);
  jpeg_destroy_decompress(&cinfo);
  if (ok) out = std::move(picture);
  return ok;
}

}  // namespace tallow
