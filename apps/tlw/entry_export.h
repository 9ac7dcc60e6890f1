// One entry to the file `tlw extract` writes for it: pictures as PNG,
// sounds as WAV, scripts as UTF-8 text, the rest as stored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "apps/tlw/entry_kind.h"

namespace tallow::tlw {

/// The extension of the file written for an entry of `kind`: ".png" for
/// packed pictures, ".jpg", ".wav" for WADY, ".ogg", ".anm", ".txt" for
/// scripts and ".bin" for anything else.
const char* ExportExtension(EntryKind kind);

/// Writes `entry` to `path` (atomically): a packed picture decoded to a
/// 24-bit PNG; WADY decoded to 16-bit PCM WAV (a byte-coded sound keeps its
/// loop point in a "smpl" chunk); a script unmasked with `script_key` and
/// converted to UTF-8 lines; every other kind as stored. False with a
/// reason in *error (when not null) for an entry that does not decode or a
/// file that cannot be written; nothing is then left at `path`.
bool ExportEntry(std::span<const uint8_t> entry, EntryKind kind, std::string_view script_key,
                 const std::string& path, std::string* error);

}  // namespace tallow::tlw
