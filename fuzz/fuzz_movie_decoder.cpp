// Fuzz target: movie files of arbitrary bytes through the decoder, pictures
// and sound, which must end with a message and never queue without bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/movie_decoder.h"

namespace {

// FFmpeg reads files, so each input is written to one file of this process.
const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_movie_decoder." + std::to_string(getpid()) + ".bin";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(InputPath().c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  std::string error;
  auto decoder = tallow::MovieDecoder::Open(InputPath(), error);
  if (!decoder) {
    if (error.empty()) std::abort();
  } else {
    tallow::Surface frame;
    int64_t time = 0, last = 0;
    // A few pictures are enough to reach the codecs; the cap keeps each run short.
    for (int i = 0; i < 30 && decoder->NextFrame(frame, time, error); ++i) {
      if (frame.width != tallow::kScreenWidth || frame.height != tallow::kScreenHeight || time < last) std::abort();
      last = time;
    }
  }
  tallow::MovieSound sound;
  if (tallow::DecodeMovieSound(InputPath(), sound, error)) {
    if (sound.pcm.size() > tallow::kMaxMovieSoundBytes || sound.pcm.size() % tallow::kMovieSoundFrameBytes) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
