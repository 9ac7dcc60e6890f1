// The identification header at the start of an Ogg Vorbis stream: enough
// to tell an Ogg voice from other data and to show its format.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tallow::tlw {

struct OggVorbisInfo {
  int channels = 0;
  uint32_t rate = 0;  ///< frames per second
};

/// Reads the first page of an Ogg stream and the Vorbis identification
/// packet it must start with. False with a reason in *error (when not null)
/// for data that is not Ogg, a first page that is cut short, a stream that
/// is not Vorbis, or a channel count or rate of 0.
bool ReadOggVorbisInfo(std::span<const uint8_t> bytes, OggVorbisInfo& info, std::string* error);

}  // namespace tallow::tlw
