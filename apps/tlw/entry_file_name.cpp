#include "apps/tlw/entry_file_name.h"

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

}  // namespace tallow::tlw
