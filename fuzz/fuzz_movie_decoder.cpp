// Fuzz target: movie files of arbitrary bytes through the decoder, pictures
// and sound, which must end with a message and never queue without bound.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "graphics/movie_decoder.h"

namespace {

/// The file each input is written to before the decoder opens it by name:
/// a file in memory (memfd), named by its /proc path. A file on disk cost a
/// truncation every run, which the disk turns into a block discard, and was
/// left behind when the process ended.
class InputFile {
 public:
  /// Creates the file; aborts when the system has no in-memory files, since
  /// no run could then reach the decoder.
  InputFile() : fd_(memfd_create("fuzz_movie_decoder", MFD_CLOEXEC)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~InputFile() { close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Makes the file hold exactly `bytes`; false when it cannot be written.
  bool Write(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (wrote <= 0) return false;
      done += static_cast<size_t>(wrote);
    }
    return ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
  }

  /// The name the decoder opens the file by.
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

/// Reads pictures until the end or the cap; aborts on a picture of the wrong
/// size or a time that goes back. `frame` is the process's one stage-sized
/// surface (1.4 MB), reused so that no run allocates it again.
void CheckPictures(const std::string& path, tallow::Surface& frame) {
  std::string error;
  auto decoder = tallow::MovieDecoder::Open(path, error);
  if (!decoder) {
    if (error.empty()) std::abort();
    return;
  }
  int64_t time = 0, last = 0;
  // A few pictures are enough to reach the codecs; the cap keeps each run short.
  for (int i = 0; i < 30 && decoder->NextFrame(frame, time, error); ++i) {
    if (frame.width != tallow::kScreenWidth || frame.height != tallow::kScreenHeight || time < last) std::abort();
    last = time;
  }
}

/// Decodes the sound track; it must come out whole frames within the cap,
/// or be refused with a reason.
void CheckSound(const std::string& path, tallow::MovieSound& sound) {
  std::string error;
  if (tallow::DecodeMovieSound(path, sound, error)) {
    if (sound.pcm.size() > tallow::kMaxMovieSoundBytes || sound.pcm.size() % tallow::kMovieSoundFrameBytes) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile file;
  static tallow::Surface frame;
  static tallow::MovieSound sound;
  if (!file.Write(std::span<const uint8_t>(data, size))) return 0;
  CheckPictures(file.Path(), frame);
  CheckSound(file.Path(), sound);
  return 0;
}
