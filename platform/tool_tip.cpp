// When a tool tip shows.
#include "platform/tool_tip.h"

namespace tallow {

bool ToolTip::Set(std::string_view text, uint32_t now) {
  if (text == text_) return false;
  text_ = text;
  since_ = now;
  return true;
}

std::string_view ToolTip::ShownAt(uint32_t now) const {
  // The tick count wraps: the time asked is measured, never compared.
  if (text_.empty() || now - since_ < kDelayMs) return {};
  return text_;
}

}  // namespace tallow
