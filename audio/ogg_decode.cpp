#include "audio/ogg_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace tallow {
namespace {

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "Ogg Vorbis: " + reason;
  return false;
}

// The entry as a seekable stream for libvorbisfile's callbacks.
struct MemoryStream {
  std::span<const uint8_t> data;
  size_t pos = 0;
};

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t items = std::min(count, (s->data.size() - s->pos) / size);
  if (items == 0) return 0;
  std::memcpy(ptr, s->data.data() + s->pos, items * size);
  s->pos += items * size;
  return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(s->pos);
  else if (whence == SEEK_END) base = static_cast<int64_t>(s->data.size());
  else if (whence != SEEK_SET) return -1;
  const int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(s->data.size())) return -1;
  s->pos = static_cast<size_t>(target);
  return 0;
}

// The stream lives on DecodeOggEntry's stack and goes with it.
int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// Frees the decoder however DecodeOggEntry leaves.
struct VorbisFile {
  OggVorbis_File file{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

size_t TrimmedPcmLength(std::span<const uint8_t> pcm) {
  const size_t total = pcm.size();
  if (total <= kSilenceTrimThreshold) return total;
  size_t length = total;
  while (length > total / 2 && length >= 4) {
    const uint8_t* g = pcm.data() + length - 4;
    if (g[0] | g[1] | g[2] | g[3]) break;
    length -= 4;
  }
  return length;
}

bool DecodeOggEntry(std::span<const uint8_t> entry, DecodedPcm& out, std::string* error) {
  MemoryStream stream{entry, 0};
  const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
  VorbisFile vf;
  const int opened = ov_open_callbacks(&stream, &vf.file, nullptr, 0, callbacks);
  if (opened < 0) return Fail(error, "not a stream libvorbisfile can open (code " + std::to_string(opened) + ")");
  vf.open = true;

  const vorbis_info* info = ov_info(&vf.file, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    return Fail(error, std::to_string(info ? info->channels : 0) + " channels (only 1 or 2 are played)");
  }
  if (info->rate < 1 || info->rate > static_cast<long>(PcmFormat::kMaxPcmRate)) {
    return Fail(error, "a rate of " + std::to_string(info->rate) + " Hz");
  }
  const ogg_int64_t frames = ov_pcm_total(&vf.file, -1);
  const uint64_t frame_bytes = static_cast<uint64_t>(info->channels) * 2;
  if (frames <= 0) return Fail(error, "the stream announces no samples");
  // The total comes from the last page's granule position, which the file
  // may set to anything: it is a promise to check, not a size to trust.
  const uint64_t allowance = SoundByteAllowance(entry.size(), kMaxOggExpansion);
  if (static_cast<uint64_t>(frames) > allowance / frame_bytes) {
    return Fail(error, std::to_string(frames) + " frames announced, more than the " + std::to_string(allowance) +
                           " bytes of PCM an entry of " + std::to_string(entry.size()) + " bytes may decode to");
  }

  DecodedPcm pcm;
  pcm.format = {static_cast<uint32_t>(info->rate), static_cast<uint16_t>(info->channels), 16};
  pcm.bytes.resize(static_cast<size_t>(frames) * frame_bytes);
  size_t filled = 0;
  int first_link = -1;
  while (filled < pcm.bytes.size()) {
    const int ask = static_cast<int>(std::min<size_t>(pcm.bytes.size() - filled, 1 << 16));
    int link = 0;
    const long got = ov_read(&vf.file, reinterpret_cast<char*>(pcm.bytes.data() + filled), ask, 0, 2, 1, &link);
    if (got < 0) std::fprintf(stderr, "tallow: Ogg Vorbis data damaged after %zu bytes of sound\n", filled);
    if (got <= 0) break;
    // A chained stream may change its format; what follows such a change is
    // not this sound's.
    if (first_link < 0) first_link = link;
    if (link != first_link) {
      const vorbis_info* next = ov_info(&vf.file, link);
      if (!next || next->channels != info->channels || next->rate != info->rate) break;
    }
    filled += static_cast<size_t>(got);
  }
  filled -= filled % frame_bytes;
  if (filled == 0) return Fail(error, "no samples could be decoded");
  pcm.bytes.resize(filled);
  pcm.bytes.resize(TrimmedPcmLength(pcm.bytes));
  // The sound is kept in its slot while it plays: what the announced total
  // reserved beyond the decoded data goes back now.
  pcm.bytes.shrink_to_fit();
  out = std::move(pcm);
  return true;
}

}  // namespace tallow
