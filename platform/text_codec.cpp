// iconv with the CP932 table of glibc.
#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace tallow {

namespace {

// Converts `in` from one encoding to another; `bad` replaces each input byte
// sequence that cannot be converted.
std::string Convert(std::string_view in, const char* to, const char* from, std::string_view bad) {
  iconv_t cd = iconv_open(to, from);
  // When iconv offers no such conversion, the input comes back unconverted rather than empty.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2 + 4);
  char buffer[512];
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    // iconv converts as much as fits in the 512-byte buffer and moves src and dst forward;
    // whatever it produced is appended even when it stopped on an error.
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    // E2BIG only means the buffer filled up, so the loop empties it and goes on from where iconv
    // stopped.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one byte (two for a lead byte with its trail).
    out.append(bad);
    size_t skip = 1;
    if (errno == EILSEQ && src_left >= 2) {
      const auto lead = static_cast<unsigned char>(*src);
      if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) skip = 2;
    }
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
    // Resets the conversion state, so the bytes after the skipped ones are read from the initial
    // state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert(sjis, "UTF-8", "CP932", "\xEF\xBF\xBD"); }

std::string Utf8ToSjis(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8", "?"); }

size_t DecodeUtf8(std::string_view text, size_t pos, uint32_t& codepoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[pos + i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  uint32_t min = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    codepoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Example: a 2-byte text whose lead at pos 0 is 0xE3 holds fewer than the 3 bytes that lead
  // needs, so 0 is returned.
  if (text.size() - pos < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // Example: C0 80 decodes to 0, below the 0x80 minimum for two bytes, so the overlong form is
  // refused; ED A0 80 decodes to 0xD800, a surrogate.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  codepoint = cp;
  return length;
}

}  // namespace tallow
