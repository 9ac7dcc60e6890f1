// The tip the engine asks for over a control it draws into the picture,
// and when a platform shows it: once the pointer has rested on it a moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallow {

class ToolTip {
 public:
  /// How long a tip is asked for before it shows.
  static constexpr uint32_t kDelayMs = 600;

  /// Takes `text` (empty: none) at the tick count `now`; asking again for
  /// the same text keeps the time it was first asked for. Returns whether
  /// the text changed.
  bool Set(std::string_view text, uint32_t now);
  /// The text to show at `now`: empty until kDelayMs after it was asked for.
  std::string_view ShownAt(uint32_t now) const;
  /// The text asked for, shown yet or not.
  const std::string& text() const { return text_; }
  /// The tick count from which the text shows.
  uint32_t DueAt() const { return since_ + kDelayMs; }

 private:
  std::string text_;
  uint32_t since_ = 0;
};

}  // namespace tallow
