/*
 * Builds and checks file names for extracted entries. EntryFileStem converts a stored name, with
 * %XX escapes for bytes that do not convert. IsSafeEntryFileName refuses stems that could reach
 * outside the folder. UnusedFileName picks a name not yet in the shared `taken` set.
 */
#include "apps/tlw/entry_file_name.h"

#include <cstdio>

#include "apps/tlw/entry_name_text.h"

namespace tallow::tlw {

bool IsSafeEntryFileName(std::string_view name, std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (name.empty()) return refuse("the name is empty");
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return refuse("the name holds a folder separator");
  }
  if (name.find("..") != std::string_view::npos) return refuse("the name holds \"..\"");
  if (name.find(':') != std::string_view::npos) return refuse("the name holds \":\"");
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return refuse("the name holds a control character");
  }
  return true;
}

namespace {

std::string PercentEscape(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%%%02X", byte);
  return text;
}

}  // namespace

std::string EntryFileStem(std::string_view stored) { return EntryNameToUtf8(stored, PercentEscape); }

std::string UnusedFileName(const std::string& stem, const std::string& extension, std::set<std::string>& taken) {
  std::string name = stem + extension;
  // A failed insert means the name is already taken. A second "a" + ".png" becomes "a~2.png" and a
  // third becomes "a~3.png".
  for (int copy = 2; !taken.insert(name).second; ++copy) name = stem + "~" + std::to_string(copy) + extension;
  return name;
}

}  // namespace tallow::tlw
