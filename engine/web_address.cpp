/*
 * Decides which addresses and game-folder document names a script's `web` command may open, and
 * paces those opens. StartsWithNoCase folds only the text side to lower case, so every prefix and
 * extension in the lists must be written in lower case. WebOpenPacer remembers when the last open
 * went ahead and whether a refusal has been reported since then.
 */
#include "engine/web_address.h"

#include <algorithm>
#include <array>

namespace tallow {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
    return p == ((t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t);
  });
}

}  // namespace

bool IsOpenableWebAddress(std::string_view address) {
  constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "mailto:"};
  const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                   [&](std::string_view s) { return StartsWithNoCase(address, s); });
  // A bare scheme such as "mailto:" with nothing after it is refused.
  if (scheme == kSchemes.end() || address.size() == scheme->size()) return false;
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

bool IsOpenableGameDocument(std::string_view name) {
  constexpr std::array<std::string_view, 10> kExtensions = {".html", ".htm", ".txt", ".pdf", ".png",
                                                            ".jpg", ".jpeg", ".gif", ".bmp", ".rtf"};
  // rfind takes the last dot, so "a.pdf.exe" yields ".exe" and is refused.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  return std::any_of(kExtensions.begin(), kExtensions.end(), [&](std::string_view e) {
    // Requiring equal sizes turns the prefix test into a whole match, so ".pdfx" matches no entry.
    return extension.size() == e.size() && StartsWithNoCase(extension, e);
  });
}

WebOpenVerdict WebOpenPacer::Ask(uint32_t now, bool window_active) {
  WebOpenVerdict verdict = WebOpenVerdict::kOpen;
  if (!window_active) {
    verdict = WebOpenVerdict::kInBackground;
  } else if (opened_ && now - last_ < kWebOpenIntervalMs) {
    verdict = WebOpenVerdict::kTooSoon;
  }
  if (verdict == WebOpenVerdict::kOpen) {
    opened_ = true;
    last_ = now;
    reported_ = false;
    return verdict;
  }
  // Only a refusal that reaches here with reported_ still false returns its own reason.
  if (reported_) return WebOpenVerdict::kRefusedAgain;
  reported_ = true;
  return verdict;
}

}  // namespace tallow
