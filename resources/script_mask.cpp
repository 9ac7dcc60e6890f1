#include "resources/script_mask.h"

namespace tallow {

void ApplyScriptMask(std::span<uint8_t> bytes, std::string_view key) {
  if (key.empty()) return;
  size_t k = 0;
  for (uint8_t& byte : bytes) {
    byte ^= static_cast<uint8_t>(key[k]);
    if (++k == key.size()) k = 0;
  }
}

bool IsValidScriptKey(std::string_view key) {
  if (key.size() != 5) return false;
  for (char c : key) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace tallow
