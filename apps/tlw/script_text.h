// Script sources as authors write them (UTF-8 text lines) and as the
// archives store them (Shift-JIS lines, each ended by a NUL).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow::tlw {

/// The longest script line the interpreter holds, in bytes without its NUL.
inline constexpr size_t kMaxScriptLineBytes = 2047;
/// The largest script the engine loads, in bytes.
inline constexpr size_t kMaxScriptBytes = 262144;

/// Converts UTF-8 text to the stored form. Lines end at LF (a CR before it
/// is dropped); a leading byte-order mark is dropped; a last line without
/// its LF is still a line, and a final LF adds no empty line. False, with a
/// reason naming the line (counted from 1) in *error when not null, for
/// bytes that are not UTF-8, a character Shift-JIS has no code for, a NUL
/// byte, a line longer than kMaxScriptLineBytes or a script larger than
/// kMaxScriptBytes once converted. A character that Shift-JIS stores as a
/// look-alike (such as U+2014 for "―") is kept that way, with a note naming
/// the line appended to *notes (when not null).
bool ScriptTextToStored(std::string_view utf8, std::string& stored, std::string* error,
                        std::vector<std::string>* notes);

/// Converts the stored form (already unmasked) to UTF-8 text: each
/// NUL-ended line becomes a line ended by LF; bytes after the last NUL form
/// a last line of their own. Bytes that are not Shift-JIS become U+FFFD.
std::string StoredScriptToText(std::span<const uint8_t> stored);

}  // namespace tallow::tlw
