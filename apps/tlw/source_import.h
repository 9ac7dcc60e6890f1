// One source file to the bytes of its archive entry: PNG to packed
// pictures, WAV to WADY, UTF-8 scripts to masked Shift-JIS, the rest checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallow::tlw {

/// The two WADY codings: blocks for effects, one byte a sample for music.
enum class WadyCoding { kBlock, kByte };

struct ImportOptions {
  std::string script_key;                ///< the 5-character script key
  WadyCoding coding = WadyCoding::kBlock;
  std::optional<uint32_t> loop_frame;    ///< byte coding: overrides a WAV file's own loop
};

/// `path` without the '/' or '\\' at its end (a lone "/" stays).
std::string WithoutTrailingSeparators(std::string path);

/// Whether `path` is a movie folder: a folder whose name ends in ".anim"
/// (any letter case), packed as one animation entry (ImportAnimFolder).
bool IsAnimFolder(const std::string& path);

/// The entry name a source file gets: its name without the last extension,
/// converted to Shift-JIS and upper-cased (ASCII letters only).
std::string EntryNameForFile(const std::string& path);

/// Converts the file at `path` by its extension (any letter case): a movie
/// folder (IsAnimFolder) -> an animation entry (ImportAnimFolder);
/// .png -> packed picture (smallest stage combination); .jpg/.jpeg -> kept
/// once it decodes; .wav -> WADY in `options.coding` (byte coding: loop at
/// `loop_frame`, else the file's "smpl" loop, else frame 0); .txt -> script
/// (ScriptTextToStored, then masked with the key); .ogg -> kept once its
/// Vorbis header reads; .anm -> kept once its tables check; anything else
/// kept as it is. False with a reason in *error (when not null) for a file
/// that cannot be read, is damaged or is not what its extension says, or a
/// loop frame past the end of the sound. Advice that does not stop the pack
/// (a music track too short for the stream, a script character stored as
/// its Shift-JIS look-alike) is appended to *notes.
bool ImportSourceFile(const std::string& path, const ImportOptions& options, std::vector<uint8_t>& entry,
                      std::string* error, std::vector<std::string>* notes);

}  // namespace tallow::tlw
