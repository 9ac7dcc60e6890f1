/*
 * Guesses an entry's kind by trying tests in a fixed order and taking the first that accepts the
 * bytes. The order is: the WADY magic, an Ogg Vorbis header, the JPEG start marker, a
 * packed-picture header, and an animation whose first frame is a JPEG. Only in script archives
 * does it then try text that unmasks with the key. Once an earlier test matches, no later one
 * runs.
 */
#include "apps/tlw/entry_kind.h"

#include <cstring>
#include <vector>

#include "apps/tlw/ogg_header.h"
#include "audio/wady.h"
#include "graphics/anim_entry.h"
#include "graphics/packed_picture.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

namespace {

bool IsJpeg(std::span<const uint8_t> entry) {
  return entry.size() >= 3 && entry[0] == 0xFF && entry[1] == 0xD8 && entry[2] == 0xFF;
}

EntryKind WadyKind(std::span<const uint8_t> entry) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, nullptr)) return EntryKind::kOther;
  // Byte coding needs one or two channels and a coded length equal to frames times channels, e.g.
  // 1000 stereo frames with a coded length of 2000. The product is taken in 64 bits so it cannot
  // overflow.
  const bool one_byte_a_sample = (info.channels == 1 || info.channels == 2) &&
                                 uint64_t{info.frames} * info.channels == info.coded_length;
  return info.multiplier != 0 && one_byte_a_sample ? EntryKind::kWadyByte : EntryKind::kWadyBlock;
}

bool IsAnimation(std::span<const uint8_t> entry) {
  AnimEntry anim;
  if (!ParseAnimEntry(entry, anim, nullptr)) return false;
  return IsJpeg(AnimFrameData(entry, anim, 0));
}

// Text lines each ended by a NUL, once the key mask is removed.
bool IsScript(std::span<const uint8_t> entry, std::string_view key) {
  // An empty entry counts as a script with no lines, which also keeps text.back() below from
  // running on an empty vector.
  if (entry.empty()) return true;
  std::vector<uint8_t> text(entry.begin(), entry.end());
  ApplyScriptMask(text, key);
  if (text.back() != 0) return false;
  for (const uint8_t b : text) {
    if (b < 0x20 && b != 0 && b != '\t' && b != '\r') return false;
  }
  return true;
}

}  // namespace

EntryKind GuessEntryKind(std::span<const uint8_t> entry, bool script_archive, std::string_view key) {
  if (entry.size() >= 4 && std::memcmp(entry.data(), "WADY", 4) == 0) return WadyKind(entry);
  OggVorbisInfo ogg;
  if (ReadOggVorbisInfo(entry, ogg, nullptr)) return EntryKind::kOgg;
  if (IsJpeg(entry)) return EntryKind::kJpeg;
  PackedPictureInfo picture;
  if (ReadPackedPictureInfo(entry, picture, nullptr)) return EntryKind::kPackedPicture;
  if (IsAnimation(entry)) return EntryKind::kAnimation;
  if (script_archive && IsScript(entry, key)) return EntryKind::kScript;
  return EntryKind::kOther;
}

const char* EntryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::kPackedPicture: return "packed picture";
    case EntryKind::kJpeg: return "JPEG";
    case EntryKind::kWadyBlock: return "WADY block";
    case EntryKind::kWadyByte: return "WADY byte";
    case EntryKind::kOgg: return "Ogg";
    case EntryKind::kAnimation: return "animation";
    case EntryKind::kScript: return "script";
    case EntryKind::kOther: return "other";
  }
  return "other";
}

}  // namespace tallow::tlw
