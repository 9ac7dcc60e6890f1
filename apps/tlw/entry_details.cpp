/*
 * Turns one archive entry of a known kind into labelled detail lines for display. DescribeEntry
 * dispatches on the kind to one describer. Each describer first reads the header fields into
 * lines. For packed pictures, JPEG and WADY sound it then decodes the whole entry into a discarded
 * buffer, so a body that fails to decode makes the call return false after its lines were added.
 * Scripts are unmasked with the given key and only counted.
 */
#include "apps/tlw/entry_details.h"

#include <cstdio>

#include "apps/tlw/ogg_header.h"
#include "audio/wady.h"
#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

namespace {

// Gives the duration with three decimals: 44100 frames at 22050 Hz give "2.000". A zero rate gives
// "?" instead of a division by zero.
std::string Seconds(uint64_t frames, uint32_t rate) {
  if (rate == 0) return "?";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(frames) / rate);
  return text;
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool DescribePacked(std::span<const uint8_t> entry, std::vector<DetailLine>& lines, std::string* error) {
  PackedPictureInfo info;
  if (!ReadPackedPictureInfo(entry, info, error)) return false;
  // The stage text always starts with LZ and adds run-length and delta in that fixed order, for
  // example "LZ + delta".
  std::string stages = "LZ";
  if (info.run_length) stages += " + run-length";
  if (info.delta) stages += " + delta";
  lines.push_back({"width", std::to_string(info.width)});
  lines.push_back({"height", std::to_string(info.height)});
  lines.push_back({"stages", stages});
  lines.push_back({"compressed bytes", std::to_string(info.compressed_length)});
  lines.push_back({"LZ output bytes", std::to_string(info.lz_length)});
  // The header lines stay in `lines` even when this decode fails, so a caller can show them next
  // to the error.
  Surface picture;
  return DecodePackedPicture(entry, picture, error);
}

bool DescribeJpeg(std::span<const uint8_t> entry, std::vector<DetailLine>& lines, std::string* error) {
  Surface picture;
  if (!DecodeJpegPicture(entry, picture, error)) return false;
  lines.push_back({"width", std::to_string(picture.width)});
  lines.push_back({"height", std::to_string(picture.height)});
  return true;
}

bool DescribeWady(std::span<const uint8_t> entry, bool byte_coding, std::vector<DetailLine>& lines,
                  std::string* error) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, error)) return false;
  // Byte-coded entries keep their channel count in info.channels and block-coded ones in
  // info.format. The loop frame below divides by this same count.
  const int channels = byte_coding ? info.channels : info.format.channels;
  lines.push_back({"coding", byte_coding ? "byte" : "block"});
  lines.push_back({"channels", std::to_string(channels)});
  lines.push_back({"rate", std::to_string(info.sample_rate)});
  lines.push_back({"frames", std::to_string(info.frames)});
  lines.push_back({"seconds", Seconds(info.frames, info.sample_rate)});
  lines.push_back({"PCM bytes", std::to_string(info.pcm_length)});
  lines.push_back({"coded bytes", std::to_string(info.coded_length)});
  if (byte_coding) {
    lines.push_back({"multiplier", std::to_string(info.multiplier)});
    // Divides the loop offset by the channel count: 2000 with 2 channels is frame 1000. Zero
    // channels give 0 instead of a division by zero.
    const uint32_t loop = channels > 0 ? info.loop_offset / channels : 0;
    lines.push_back({"loop frame", std::to_string(loop)});
    lines.push_back({"loop predictors", std::to_string(info.loop_left) + ", " + std::to_string(info.loop_right)});
  }
  std::vector<int16_t> pcm;
  // The decoded samples are thrown away; decoding only tests that the coded body holds together.
  return byte_coding ? DecodeWadyByteSound(entry, pcm, error) : DecodeWadyBlockSound(entry, pcm, error);
}

bool DescribeOgg(std::span<const uint8_t> entry, std::vector<DetailLine>& lines, std::string* error) {
  OggVorbisInfo info;
  if (!ReadOggVorbisInfo(entry, info, error)) return false;
  lines.push_back({"channels", std::to_string(info.channels)});
  lines.push_back({"rate", std::to_string(info.rate)});
  return true;
}

bool DescribeAnimation(std::span<const uint8_t> entry, std::vector<DetailLine>& lines, std::string* error) {
  AnimEntry anim;
  if (!ParseAnimEntry(entry, anim, error)) return false;
  // Counts frames by type value, reported below in the order key / partial / resync. A type of 3
  // or more appears only in the total frame count.
  size_t counts[3] = {};
  for (const AnimFrame& f : anim.frames) {
    if (f.type < 3) ++counts[f.type];
  }
  lines.push_back({"frames", std::to_string(anim.frames.size())});
  lines.push_back({"period", std::to_string(anim.period) + " (" +
                                 std::to_string(AnimPeriodMicroseconds(anim.period)) + " microseconds)"});
  lines.push_back({"width", std::to_string(anim.width)});
  lines.push_back({"height", std::to_string(anim.height)});
  lines.push_back({"key / partial / resync frames",
                   std::to_string(counts[0]) + " / " + std::to_string(counts[1]) + " / " + std::to_string(counts[2])});
  lines.push_back({"sound bytes", std::to_string(anim.sound_size)});
  // The sound offset is listed only when the movie has a track.
  if (anim.sound_size > 0) lines.push_back({"sound offset", std::to_string(anim.sound_offset)});
  return true;
}

void DescribeScript(std::span<const uint8_t> entry, std::string_view key, std::vector<DetailLine>& lines) {
  // A copy is unmasked so the caller's bytes stay untouched. Lines are counted as zero bytes, so
  // "a\0b\0" gives 2.
  std::vector<uint8_t> text(entry.begin(), entry.end());
  ApplyScriptMask(text, key);
  size_t count = 0;
  for (const uint8_t b : text) count += b == 0;
  lines.push_back({"lines", std::to_string(count)});
}

}  // namespace

bool DescribeEntry(std::span<const uint8_t> entry, EntryKind kind, std::string_view script_key,
                   std::vector<DetailLine>& lines, std::string* error) {
  switch (kind) {
    case EntryKind::kPackedPicture: return DescribePacked(entry, lines, error);
    case EntryKind::kJpeg: return DescribeJpeg(entry, lines, error);
    case EntryKind::kWadyBlock: return DescribeWady(entry, false, lines, error);
    case EntryKind::kWadyByte: return DescribeWady(entry, true, lines, error);
    case EntryKind::kOgg: return DescribeOgg(entry, lines, error);
    case EntryKind::kAnimation: return DescribeAnimation(entry, lines, error);
    // Script description cannot fail here, and kOther adds no lines at all.
    case EntryKind::kScript: DescribeScript(entry, script_key, lines); return true;
    case EntryKind::kOther: return true;
  }
  // Reached only for a kind value that matches none of the listed enumerators.
  return Fail(error, "unknown kind");
}

}  // namespace tallow::tlw
