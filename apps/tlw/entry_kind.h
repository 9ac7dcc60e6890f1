// What an archive entry holds, guessed from its bytes: the tool lists,
// describes and extracts each kind in its own way.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tallow::tlw {

enum class EntryKind { kPackedPicture, kJpeg, kWadyBlock, kWadyByte, kOgg, kAnimation, kScript, kOther };

/// Guesses the kind of `entry`. WADY sounds do not say their coding; the
/// byte coding is recognised by its multiplier and by one coded byte per
/// sample, anything else is taken as the block coding. Scripts live only in
/// fixed-index archives (`script_archive`): there an entry that unmasks with
/// `key` to text lines, each ended by a NUL, is a script. An entry that
/// matches nothing (including an empty one outside the script archives) is
/// kOther.
EntryKind GuessEntryKind(std::span<const uint8_t> entry, bool script_archive, std::string_view key);

/// The kind as `tlw list` shows it ("packed picture", "WADY block", ...).
const char* EntryKindName(EntryKind kind);

}  // namespace tallow::tlw
