/*
 * Reads RIFF WAVE files into WavSound and writes WavSound back as 16-bit PCM. ParseWav walks the
 * chunks after the 12-byte RIFF header, handing "fmt " to ParseFormat and "smpl" to ParseLoopStart
 * and keeping a view of "data". It widens the samples only after the walk, once the format is
 * known, so chunk order does not matter. BuildWav writes the same little-endian layout, with the
 * loop in a "smpl" chunk before the data.
 */
#include "apps/tlw/wav_file.h"

#include <cstring>

namespace tallow::tlw {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kSmplHeaderSize = 36;  // up to and including the sampler-data length
constexpr size_t kSmplLoopSize = 24;

// Little-endian loads. The cast keeps p[3] << 24 out of signed int arithmetic.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Load32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void Append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes the four characters of a chunk id, not its terminating NUL.
void AppendId(std::vector<uint8_t>& out, const char (&id)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The fields of a "fmt " chunk that the parse needs; bytes 8 to 11, the byte rate, are not read.
struct Format {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t block_align = 0;
  uint16_t bits = 0;
};

bool ParseFormat(std::span<const uint8_t> chunk, Format& f, std::string* error) {
  if (chunk.size() < 16) return Fail(error, "the \"fmt \" chunk is shorter than 16 bytes");
  uint16_t tag = Load16(chunk.data());
  f.channels = Load16(chunk.data() + 2);
  f.rate = Load32(chunk.data() + 4);
  f.block_align = Load16(chunk.data() + 12);
  f.bits = Load16(chunk.data() + 14);
  if (tag == kFormatExtensible) {
    // The sub-format GUID starts with the plain format tag.
    if (chunk.size() < 40) return Fail(error, "the extensible \"fmt \" chunk is shorter than 40 bytes");
    // 40 bytes is offset 24 plus the 16-byte GUID, whose first two bytes hold the plain tag.
    tag = Load16(chunk.data() + 24);
  }
  if (tag != kFormatPcm) return Fail(error, "not integer PCM (format " + std::to_string(tag) + ")");
  if (f.channels != 1 && f.channels != 2) {
    return Fail(error, std::to_string(f.channels) + " channels (1 or 2 are supported)");
  }
  if (f.bits != 8 && f.bits != 16) return Fail(error, std::to_string(f.bits) + "-bit samples (8 or 16 are supported)");
  if (f.rate == 0 || f.rate > kMaxWavRate) return Fail(error, "a rate of " + std::to_string(f.rate) + " frames a second");
  // Stereo 16-bit must give 4 bytes a frame and mono 8-bit 1; any other value is refused.
  if (f.block_align != f.channels * f.bits / 8) return Fail(error, "a block alignment that does not match the format");
  return true;
}

// The start of the first loop of a "smpl" chunk, when it has one.
std::optional<uint32_t> ParseLoopStart(std::span<const uint8_t> chunk) {
  // Offset 28 holds the loop count, where BuildWav writes it. The first loop starts at
  // kSmplHeaderSize, and its start frame lies 8 bytes in, after the cue id and the loop type. A
  // chunk too short for one loop, or one listing none, gives no loop.
  if (chunk.size() < kSmplHeaderSize + kSmplLoopSize) return std::nullopt;
  if (Load32(chunk.data() + 28) == 0) return std::nullopt;
  return Load32(chunk.data() + kSmplHeaderSize + 8);
}

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavSound& out, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(error, "not a RIFF WAVE file");
  }
  Format format;
  bool have_format = false;
  std::span<const uint8_t> data;
  bool have_data = false;
  std::optional<uint32_t> loop_start;
  size_t at = 12;
  // Trailing bytes too few for a chunk header are ignored.
  while (at + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + at;
    const uint32_t size = Load32(head + 4);
    // Compared by subtraction, which cannot wrap because the loop condition gives at + 8 <=
    // bytes.size().
    if (size > bytes.size() - at - 8) {
      return Fail(error, "the \"" + std::string(reinterpret_cast<const char*>(head), 4) +
                             "\" chunk runs past the end of the file");
    }
    const std::span<const uint8_t> body = bytes.subspan(at + 8, size);
    // A repeated chunk replaces the earlier one, so the last "fmt ", "data" or "smpl" wins.
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (!ParseFormat(body, format, error)) return false;
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      data = body;
      have_data = true;
    } else if (std::memcmp(head, "smpl", 4) == 0) {
      loop_start = ParseLoopStart(body);
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  if (!have_format) return Fail(error, "no \"fmt \" chunk");
  if (!have_data) return Fail(error, "no \"data\" chunk");
  // block_align is at least 1 here, because ParseFormat required it to equal channels * bits / 8.
  if (data.size() % format.block_align != 0) return Fail(error, "the data is not a whole number of frames");

  WavSound sound;
  sound.channels = format.channels;
  sound.rate = format.rate;
  sound.loop_start = loop_start;
  if (format.bits == 8) {
    sound.samples.reserve(data.size());
    // 8-bit samples are unsigned: 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
    for (const uint8_t b : data) sound.samples.push_back(static_cast<int16_t>((b - 128) * 256));
  } else {
    sound.samples.reserve(data.size() / 2);
    // Two little-endian bytes per sample, read as signed; whole frames make the length even.
    for (size_t i = 0; i + 1 < data.size(); i += 2) sound.samples.push_back(static_cast<int16_t>(Load16(&data[i])));
  }
  out = std::move(sound);
  return true;
}

std::vector<uint8_t> BuildWav(const WavSound& sound) {
  // The output is always 16-bit, whatever the width of the source.
  const uint32_t data_size = static_cast<uint32_t>(sound.samples.size() * 2);
  const uint32_t frames = sound.channels > 0 ? static_cast<uint32_t>(sound.samples.size() / sound.channels) : 0;
  const bool with_loop = sound.loop_start.has_value();
  const uint32_t smpl_size = static_cast<uint32_t>(kSmplHeaderSize + kSmplLoopSize);
  std::vector<uint8_t> out;
  out.reserve(44 + data_size + (with_loop ? 8 + smpl_size : 0));
  AppendId(out, "RIFF");
  // The RIFF size counts everything after itself: 4 for "WAVE", 24 for fmt, 68 for smpl when
  // present, and 8 plus the data. A mono sound of 1000 samples without a loop gives 2036, in a
  // file of 2044 bytes.
  Append32(out, 4 + (8 + 16) + (with_loop ? 8 + smpl_size : 0) + 8 + data_size);
  AppendId(out, "WAVE");
  AppendId(out, "fmt ");
  Append32(out, 16);
  Append16(out, kFormatPcm);
  Append16(out, static_cast<uint16_t>(sound.channels));
  Append32(out, sound.rate);
  // Byte rate and block alignment follow from 2 bytes a sample, so 44100 stereo gives 176400 and
  // 4.
  Append32(out, sound.rate * static_cast<uint32_t>(sound.channels) * 2);
  Append16(out, static_cast<uint16_t>(sound.channels * 2));
  Append16(out, 16);
  if (with_loop) {
    AppendId(out, "smpl");
    Append32(out, smpl_size);
    Append32(out, 0);                                             // manufacturer
    Append32(out, 0);                                             // product
    // At 44100 frames a second this is 22675 ns, rounded down.
    Append32(out, sound.rate ? 1000000000u / sound.rate : 0);     // sample period, ns
    Append32(out, 60);                                            // unity note
    for (int i = 0; i < 3; ++i) Append32(out, 0);                 // pitch fraction, SMPTE format and offset
    Append32(out, 1);                                             // one loop
    Append32(out, 0);                                             // no sampler data
    Append32(out, 0);                                             // cue point id
    Append32(out, 0);                                             // forward loop
    Append32(out, *sound.loop_start);
    // An empty sound writes 0 here rather than frames - 1.
    Append32(out, frames > 0 ? frames - 1 : 0);                   // last frame, inclusive
    Append32(out, 0);                                             // fraction
    Append32(out, 0);                                             // play for ever
  }
  AppendId(out, "data");
  Append32(out, data_size);
  for (const int16_t s : sound.samples) Append16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace tallow::tlw
