/*
 * Converts scripts between the UTF-8 lines authors edit and the stored run of NUL-ended Shift-JIS
 * lines. ScriptTextToStored checks and converts one line at a time into a local string, and that
 * string reaches `stored` only once every line and the total size pass. StoredScriptToText splits
 * at each NUL and converts each piece back.
 */
#include "apps/tlw/script_text.h"

#include <algorithm>

#include "platform/text_codec.h"

namespace tallow::tlw {

namespace {

bool Fail(std::string* error, size_t line, const std::string& reason) {
  if (error) *error = "line " + std::to_string(line) + ": " + reason;
  return false;
}

}  // namespace

bool ScriptTextToStored(std::string_view utf8, std::string& stored, std::string* error,
                        std::vector<std::string>* notes) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::string out;
  size_t line_number = 0;
  size_t start = 0;
  // Stops once start passes the last byte, so "a\nb\n" gives two lines and no empty third one.
  while (start < utf8.size()) {
    ++line_number;
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.find('\0') != std::string_view::npos) return Fail(error, line_number, "holds a NUL byte");
    const std::string sjis = Utf8ToSjis(line);
    // The converter puts "?" for each character it cannot convert; "?" is
    // never part of a two-byte Shift-JIS character, so counting it is exact.
    if (std::count(sjis.begin(), sjis.end(), '?') != std::count(line.begin(), line.end(), '?')) {
      return Fail(error, line_number, "holds bytes that are not UTF-8 or a character Shift-JIS cannot hold");
    }
    if (sjis.size() > kMaxScriptLineBytes) {
      return Fail(error, line_number, "is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes in Shift-JIS");
    }
    if (notes && SjisToUtf8(sjis) != line) {
      notes->push_back("line " + std::to_string(line_number) +
                       ": a character is stored as its Shift-JIS look-alike and reads back as that");
    }
    out += sjis;
    out += '\0';
  }
  // The total counts each line's NUL: 200 lines of 1310 bytes make 262200, over the 262144 limit.
  if (out.size() > kMaxScriptBytes) {
    if (error) *error = "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes in Shift-JIS";
    return false;
  }
  stored = std::move(out);
  return true;
}

std::string StoredScriptToText(std::span<const uint8_t> stored) {
  const std::string_view bytes(reinterpret_cast<const char*>(stored.data()), stored.size());
  std::string text;
  size_t start = 0;
  // "A\0B" gives "A\nB\n", and an empty span gives empty text.
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    text += SjisToUtf8(bytes.substr(start, end - start));
    text += '\n';
    start = end + 1;
  }
  return text;
}

}  // namespace tallow::tlw
