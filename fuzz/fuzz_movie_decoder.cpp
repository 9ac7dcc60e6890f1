// Fuzz target: movie files of arbitrary bytes through the movie module's
// decoders, pictures and sound, which must end with a message and never
// queue without bound.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "graphics/movie/movie_pictures.h"
#include "graphics/movie/movie_sound.h"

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

/// Reads pictures until the end or the cap; aborts on a time that goes back.
/// `stage` is the process's one stage-sized buffer (1.4 MB), reused so that
/// no run allocates it again.
void CheckPictures(const std::string& path, std::vector<uint8_t>& stage) {
  std::string error;
  auto pictures = tallow::MoviePictures::Open(path, error);
  if (!pictures) {
    if (error.empty()) std::abort();
    return;
  }
  const std::span<uint8_t, tallow::kMovieStageBytes> out(stage.data(), tallow::kMovieStageBytes);
  int64_t time = 0, last = 0;
  // A few pictures are enough to reach the codecs; the cap keeps each run short.
  for (int i = 0; i < 30 && pictures->Next(out, time, error); ++i) {
    if (time < last) std::abort();
    last = time;
  }
}

/// Reads the sound track a chunk at a time; each read must give whole frames
/// and fill its chunk unless the track has ended, and the end stays the end.
void CheckSound(const std::string& path) {
  std::string error;
  auto sound = tallow::MovieSound::Open(path, error);
  if (!sound) return;
  // A quarter of a second a read, up to a minute of sound.
  static std::array<uint8_t, tallow::kMovieSoundRate / 4 * tallow::kMovieSoundFrameBytes> chunk;
  for (int i = 0; i < 240; ++i) {
    const size_t got = sound->Read(chunk);
    if (got > chunk.size() || got % tallow::kMovieSoundFrameBytes) std::abort();
    if (got < chunk.size()) {
      if (sound->Read(chunk) != 0) std::abort();
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile file;
  static std::vector<uint8_t> stage(tallow::kMovieStageBytes);
  if (!file.Write(std::span<const uint8_t>(data, size))) return 0;
  CheckPictures(file.Path(), stage);
  CheckSound(file.Path());
  return 0;
}
