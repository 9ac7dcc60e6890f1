// A movie's source folder (JPEG frames, an optional frame list and an
// optional WAV track) to the bytes of one animation entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallow::tlw {

/// The extension that makes a folder one movie entry instead of a folder of
/// entries.
inline constexpr std::string_view kAnimFolderExtension = ".anim";

/// The frame list file and the sound track inside a movie folder.
inline constexpr std::string_view kAnimListFile = "frames.txt";
inline constexpr std::string_view kAnimSoundFile = "sound.wav";

/// The frame period when the list gives none: 33 (a frame every 33,333 us).
inline constexpr uint32_t kAnimDefaultPeriod = 33;

/// Builds an animation entry from the folder `folder`:
/// - frames.txt (optional; "#" starts a comment line) holds "period P" and
///   one line per frame in order: "key FILE", "partial X Y FILE" or
///   "resync" (a frame with no picture of its own: a late player rebuilds
///   the picture there from the frames it skipped). Without frame lines the
///   frames are the folder's .jpg/.jpeg files in name order, all key frames.
/// - sound.wav (optional): the sound track, byte-coded WADY, played once.
/// The movie takes the first frame's size, which must be a key frame; every
/// key frame has that size and every partial frame lies inside it. False
/// with a reason in *error (when not null) otherwise, or when a file is
/// missing, damaged or not baseline-readable JPEG.
bool ImportAnimFolder(const std::string& folder, std::vector<uint8_t>& entry, std::string* error);

}  // namespace tallow::tlw
