#include "platform/headless/headless_mixer.h"

namespace tallow {

void HeadlessSoundDevice::Advance(uint32_t ms) {
  elapsed_ms_ += ms;
  // Counting from the start keeps 44.1 frames a millisecond exact over time.
  const uint64_t due = elapsed_ms_ * kOutputRate / 1000;
  mixer_.Advance(due - frames_done_);
  frames_done_ = due;
}

}  // namespace tallow
