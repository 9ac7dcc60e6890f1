/*
 * Turns one archive entry into the bytes of an exported file and writes them atomically.
 * ExportEntry dispatches on the kind. Packed pictures go through DecodePackedPicture to WritePng.
 * WADY sounds go through ReadWadyInfo, then one of the two WADY decoders, then BuildWav. Scripts
 * go through ApplyScriptMask and StoredScriptToText. Every other kind goes to WriteBytes
 * unchanged. Each path reports a failure only through its false result and *error.
 */
#include "apps/tlw/entry_export.h"

#include <vector>

#include "apps/tlw/script_text.h"
#include "apps/tlw/wav_file.h"
#include "audio/wady.h"
#include "graphics/packed_picture.h"
#include "platform/png_file.h"
#include "resources/atomic_file.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

namespace {

// The writer's reason goes to a local string first, so the caller's *error is set only on failure
// and only when it is not null.
bool WriteBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  std::string reason;
  AtomicWriteOptions options;
  options.error = &reason;
  if (WriteFileAtomically(path, bytes, options)) return true;
  if (error) *error = reason;
  return false;
}

bool ExportPicture(std::span<const uint8_t> entry, const std::string& path, std::string* error) {
  Surface picture;
  if (!DecodePackedPicture(entry, picture, error)) return false;
  return WritePng(path, picture, error);
}

bool ExportWady(std::span<const uint8_t> entry, bool byte_coding, const std::string& path, std::string* error) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, error)) return false;
  WavSound sound;
  const bool decoded = byte_coding ? DecodeWadyByteSound(entry, sound.samples, error)
                                   : DecodeWadyBlockSound(entry, sound.samples, error);
  if (!decoded) return false;
  // Byte-coded sounds take the channel count from the header's own field and block-coded ones from
  // its format record. The check below runs only after the whole sound has been decoded.
  sound.channels = byte_coding ? info.channels : info.format.channels;
  sound.rate = info.sample_rate;
  if (sound.channels != 1 && sound.channels != 2) {
    if (error) *error = "the sound has " + std::to_string(sound.channels) + " channels";
    return false;
  }
  // Zero means no loop, so loop_start is left unset. Otherwise the offset is divided by the
  // channel count, e.g. an offset of 88200 in a stereo sound gives loop_start 44100.
  if (byte_coding && info.loop_offset != 0) sound.loop_start = info.loop_offset / sound.channels;
  // A block-coded stereo sound may end with half a frame when its channel blocks differ.
  sound.samples.resize(sound.samples.size() / sound.channels * sound.channels);
  return WriteBytes(path, BuildWav(sound), error);
}

bool ExportScript(std::span<const uint8_t> entry, std::string_view key, const std::string& path, std::string* error) {
  std::vector<uint8_t> stored(entry.begin(), entry.end());
  ApplyScriptMask(stored, key);
  const std::string text = StoredScriptToText(stored);
  return WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

}  // namespace

// The extension depends on the kind alone and matches what ExportEntry writes. JPEG, Ogg and
// animation entries are written as stored, so for them only the extension changes.
const char* ExportExtension(EntryKind kind) {
  switch (kind) {
    case EntryKind::kPackedPicture: return ".png";
    case EntryKind::kJpeg: return ".jpg";
    case EntryKind::kWadyBlock:
    case EntryKind::kWadyByte: return ".wav";
    case EntryKind::kOgg: return ".ogg";
    case EntryKind::kAnimation: return ".anm";
    case EntryKind::kScript: return ".txt";
    case EntryKind::kOther: return ".bin";
  }
  return ".bin";
}

bool ExportEntry(std::span<const uint8_t> entry, EntryKind kind, std::string_view script_key,
                 const std::string& path, std::string* error) {
  switch (kind) {
    case EntryKind::kPackedPicture: return ExportPicture(entry, path, error);
    case EntryKind::kWadyBlock: return ExportWady(entry, false, path, error);
    case EntryKind::kWadyByte: return ExportWady(entry, true, path, error);
    case EntryKind::kScript: return ExportScript(entry, script_key, path, error);
    default: return WriteBytes(path, entry, error);
  }
}

}  // namespace tallow::tlw
