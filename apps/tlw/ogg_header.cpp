/*
 * Reads the channel count and sample rate from the Vorbis identification packet at the start of an
 * Ogg stream's first page. It checks only as many bytes as those fields need.
 */
#include "apps/tlw/ogg_header.h"

#include <cstring>

namespace tallow::tlw {

namespace {

constexpr size_t kPageHeaderSize = 27;  // up to and including the segment count
constexpr size_t kIdPacketSize = 16;    // type, "vorbis", version, channels, rate

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool ReadOggVorbisInfo(std::span<const uint8_t> bytes, OggVorbisInfo& info, std::string* error) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return Fail(error, "not an Ogg stream");
  if (bytes.size() < kPageHeaderSize) return Fail(error, "the first Ogg page is cut short");
  // Byte 26 is the page's segment count, and a lacing table of that many bytes follows the header.
  // The first packet therefore starts at 27 plus that count; e.g. one segment puts it at byte 28.
  const size_t packet = kPageHeaderSize + bytes[26];
  if (bytes.size() < packet + kIdPacketSize) return Fail(error, "the first Ogg page is cut short");
  const uint8_t* p = bytes.data() + packet;
  if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0) return Fail(error, "the Ogg stream is not Vorbis");
  const int channels = p[11];
  const uint32_t rate = p[12] | p[13] << 8 | p[14] << 16 | static_cast<uint32_t>(p[15]) << 24;
  if (channels == 0 || rate == 0) return Fail(error, "the Vorbis header gives no channels or no rate");
  info.channels = channels;
  info.rate = rate;
  return true;
}

}  // namespace tallow::tlw
