// A movie's source folder (JPEG frames, an optional frame list and an
// optional WAV track) to the bytes of one animation entry.
#pragma once

#include <cstddef>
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

/// The largest movie entry: an archive's offsets and sizes are 31-bit numbers, and the player
/// finds every entry through them.
inline constexpr uint64_t kAnimMaxEntryBytes = (uint64_t{1} << 31) - 1;

/// The most frames a movie may hold. The player reads a movie's frame tables whole when it starts
/// and keeps a row for every frame, some 30 bytes a frame; a million frames (nine hours at 30 a
/// second) keeps that to 30 MB. No archive could hold a million real frames anyway: it would
/// leave 2 KB for each.
inline constexpr size_t kAnimMaxFrames = size_t{1} << 20;

/// Builds an animation entry from the folder `folder`:
/// - frames.txt (optional; "#" starts a comment line) holds "period P" and
///   one line per frame in order: "key FILE", "partial X Y FILE" or
///   "resync" (a frame with no picture of its own: a late player rebuilds
///   the picture there from the frames it skipped). Without frame lines the
///   frames are the folder's .jpg/.jpeg files in name order, all key frames.
/// - sound.wav (optional): the sound track, byte-coded WADY, played once.
/// The movie takes the first frame's size, which must be a key frame; every
/// key frame has that size and every partial frame lies inside it. A file
/// named by several frames is read once. The frame count (at most
/// kAnimMaxFrames) and the entry's size (at most kAnimMaxEntryBytes, from
/// the files' sizes) are checked before any frame is read. False with a
/// reason in *error (when not null) otherwise, or when a file is missing,
/// damaged or not baseline-readable JPEG. Text from the folder (file names,
/// words of frames.txt) appears in the reason as TextForDisplay shows it.
bool ImportAnimFolder(const std::string& folder, std::vector<uint8_t>& entry, std::string* error);

}  // namespace tallow::tlw
