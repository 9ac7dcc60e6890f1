// The key mask of script entries: each byte XORed with a repeating
// five-character key. Applying the mask and removing it are the same step.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tallow {

/// The key used when none is given on the command line.
inline constexpr std::string_view kDefaultScriptKey = "tLw5k";

/// XORs byte i of `bytes` with key[i % key.size()]. Applying it twice restores the bytes.
/// An empty key leaves the bytes as they are.
void ApplyScriptMask(std::span<uint8_t> bytes, std::string_view key);

/// True when `key` is exactly 5 printable ASCII characters (0x20..0x7E).
bool IsValidScriptKey(std::string_view key);

}  // namespace tallow
