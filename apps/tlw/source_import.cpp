/*
 * Turns one source path into the bytes of its archive entry, testing first for a movie folder and
 * then choosing by the lower-cased extension. PNG pictures are read from the path and packed.
 * Every other file is read whole: sounds go through ParseWav and one of the two WADY encoders, and
 * scripts through ScriptTextToStored and MaskScript. JPEG, Ogg and .anm files are only decoded or
 * parsed to prove them, then kept byte for byte. `entry` is assigned only on success.
 */
#include "apps/tlw/source_import.h"

#include <filesystem>

#include "apps/tlw/anim_source.h"
#include "apps/tlw/file_bytes.h"
#include "apps/tlw/ogg_header.h"
#include "apps/tlw/script_text.h"
#include "apps/tlw/wav_file.h"
#include "audio/wady_encoder.h"
#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/png_file.h"
#include "platform/text_codec.h"
#include "resources/archive_writer.h"
#include "resources/name_case.h"

namespace tallow::tlw {

namespace {

// The music stream reads four seconds at once and refills one second at a
// time, wrapping at most once a refill.
constexpr uint32_t kStreamStartSeconds = 4;

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Lower-cases ASCII letters only. The result keeps its dot and is only the last extension, so
// "Song.Final.WAV" gives ".wav".
std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

bool ImportPng(const std::string& path, std::vector<uint8_t>& entry, std::string* error) {
  Surface picture;
  std::string reason;
  if (!ReadPng(path, picture, &reason)) return Fail(error, reason);
  if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide) {
    return Fail(error, std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                           " is larger than the engine draws (at most " + std::to_string(kMaxPictureSide) +
                           " a side)");
  }
  std::vector<uint8_t> packed = EncodePackedPicture(picture);
  if (packed.empty()) return Fail(error, "the picture cannot be packed");
  // A large picture of almost one colour packs smaller than the engine's
  // budget lets it decode from; refuse it here rather than ship it.
  PackedPictureInfo info;
  if (!ReadPackedPictureInfo(packed, info, &reason)) return Fail(error, "the packed picture would be refused: " + reason);
  entry = std::move(packed);
  return true;
}

// Advice for byte-coded sounds; it never fails the import. At 22050 frames a second, a sound needs
// 88200 frames to pass the first check. 48000 stereo is 96000 samples a second, over the 88200
// allowed.
void NoteStreamLimits(const WavSound& sound, uint32_t loop, std::vector<std::string>* notes) {
  if (!notes) return;
  const uint64_t frames = sound.samples.size() / sound.channels;
  if (frames < uint64_t{kStreamStartSeconds} * sound.rate) {
    notes->push_back("shorter than four seconds: too short to play as a music track");
  }
  // frames - loop cannot go below zero, because ImportWav has already required loop < frames
  // unless loop is 0.
  if (frames - loop < sound.rate) notes->push_back("the looped part is shorter than one second: too short for a music track");
  if (uint64_t{sound.rate} * sound.channels > 44100u * 2) {
    notes->push_back("more than 44100 stereo frames a second: too much for a music track");
  }
}

bool ImportWav(std::span<const uint8_t> bytes, const ImportOptions& options, std::vector<uint8_t>& entry,
               std::string* error, std::vector<std::string>* notes) {
  WavSound sound;
  if (!ParseWav(bytes, sound, error)) return false;
  // Block coding ignores any loop, whether from the options or from the file, and adds no notes.
  if (options.coding == WadyCoding::kBlock) {
    WadyEncoded encoded = EncodeWadyBlockSound(sound.samples, sound.channels, sound.rate);
    if (encoded.entry.empty()) return Fail(error, "the sound cannot be coded as WADY");
    entry = std::move(encoded.entry);
    return true;
  }
  // ParseWav guarantees whole frames and 1 or 2 channels, so the division is exact.
  const uint32_t frames = static_cast<uint32_t>(sound.samples.size() / sound.channels);
  const uint32_t loop = options.loop_frame.value_or(sound.loop_start.value_or(0));
  // Frame 0 is accepted even for an empty sound. Any other loop must name an existing frame: with
  // 1000 frames, 999 passes and 1000 fails.
  if (loop != 0 && loop >= frames) {
    return Fail(error, "the loop point " + std::to_string(loop) + " lies past the end of the sound (" +
                           std::to_string(frames) + " frames)");
  }
  WadyByteOptions byte_options;
  byte_options.loop_frame = loop;
  WadyEncoded encoded = EncodeWadyByteSound(sound.samples, sound.channels, sound.rate, byte_options);
  if (encoded.entry.empty()) return Fail(error, "the sound cannot be coded as WADY");
  // Notes are added only once the encoding has succeeded.
  NoteStreamLimits(sound, loop, notes);
  entry = std::move(encoded.entry);
  return true;
}

bool ImportScript(std::span<const uint8_t> bytes, const ImportOptions& options, std::vector<uint8_t>& entry,
                  std::string* error, std::vector<std::string>* notes) {
  std::string stored;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ScriptTextToStored(text, stored, error, notes)) return false;
  entry = MaskScript(stored, options.script_key);
  return true;
}

}  // namespace

// Stops at one character, so "/" stays a root, while "a//" becomes "a".
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool IsAnimFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) && LowerExtension(WithoutTrailingSeparators(path)) == kAnimFolderExtension;
}

std::string EntryNameForFile(const std::string& path) {
  // The stem drops only the last extension, so "a.b.png" becomes "A.B". It is converted to
  // Shift-JIS before being upper-cased.
  return UpperCaseName(Utf8ToSjis(std::filesystem::path(path).stem().string()));
}

bool ImportSourceFile(const std::string& path, const ImportOptions& options, std::vector<uint8_t>& entry,
                      std::string* error, std::vector<std::string>* notes) {
  const std::string ext = LowerExtension(path);
  // Tested before any extension, so a NAME.anim folder never reaches the other branches. PNG is
  // read by ReadPng from the path, skipping ReadWholeFile.
  if (IsAnimFolder(path)) return ImportAnimFolder(path, entry, error);
  if (ext == ".png") return ImportPng(path, entry, error);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  if (ext == ".wav") return ImportWav(bytes, options, entry, error, notes);
  if (ext == ".txt") return ImportScript(bytes, options, entry, error, notes);
  // These three branches only validate. On success they fall through to keep the original bytes,
  // as any other extension does.
  if (ext == ".jpg" || ext == ".jpeg") {
    Surface picture;
    std::string reason;
    if (!DecodeJpegPicture(bytes, picture, &reason)) return Fail(error, "not a readable JPEG picture: " + reason);
  } else if (ext == ".ogg") {
    OggVorbisInfo info;
    if (!ReadOggVorbisInfo(bytes, info, error)) return false;
  } else if (ext == ".anm") {
    AnimEntry anim;
    std::string reason;
    if (!ParseAnimEntry(bytes, anim, &reason)) return Fail(error, "not an animation entry: " + reason);
  }
  entry = std::move(bytes);
  return true;
}

}  // namespace tallow::tlw
