// The header fields of an entry as `tlw info` shows them, and whether the
// entry decodes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/tlw/entry_kind.h"

namespace tallow::tlw {

/// One "field: value" line.
using DetailLine = std::pair<std::string, std::string>;

/// The fields of `entry` of kind `kind`: picture size and stages, WADY
/// format, rate, channels, frames and loop, Ogg format, animation frames
/// and period, script lines. Pictures and sounds are decoded as a check;
/// when that fails the function returns false with the reason in *error
/// (when not null), and `lines` holds what the header said.
bool DescribeEntry(std::span<const uint8_t> entry, EntryKind kind, std::string_view script_key,
                   std::vector<DetailLine>& lines, std::string* error);

}  // namespace tallow::tlw
