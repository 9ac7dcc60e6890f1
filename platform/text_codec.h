// Shift-JIS (code page 932) <-> UTF-8 conversion. Game text is Shift-JIS
// everywhere; captions, message boxes, logs and JSON dumps are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallow {

/// Converts Shift-JIS bytes to UTF-8. A byte sequence that is not valid
/// Shift-JIS becomes U+FFFD and conversion goes on.
std::string SjisToUtf8(std::string_view sjis);

/// Converts UTF-8 to Shift-JIS. A character Shift-JIS cannot hold becomes "?".
std::string Utf8ToSjis(std::string_view utf8);

/// Decodes the UTF-8 sequence at `text[pos]` into `codepoint`. Returns its
/// length, or 0 (codepoint untouched) when the bytes there are not a valid
/// sequence: a stray continuation byte, an overlong form, a surrogate, a
/// value above U+10FFFF, or a sequence cut by the end of `text`.
size_t DecodeUtf8(std::string_view text, size_t pos, uint32_t& codepoint);

}  // namespace tallow
