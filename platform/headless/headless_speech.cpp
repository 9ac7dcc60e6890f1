/*
 * Simulates speech on the virtual clock: Speak queues each utterance after the end of the one
 * before, with a length from Duration, and records when it ends. Stop pulls every end still in the
 * future back to now and marks those utterances cut.
 */
#include "platform/headless/headless_speech.h"

#include <algorithm>

namespace tallow {

namespace {

constexpr uint32_t kStartMs = 200;
constexpr uint32_t kPerCharacterMs = 120;

// UTF-8 code points: the bytes that do not continue a sequence.
uint32_t CodePoints(std::string_view text) {
  return static_cast<uint32_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

uint32_t HeadlessSpeech::Duration(std::string_view text, int rate) {
  const int speed = 200 + std::clamp(rate, -100, 100);  // 100..300: half to one and a half times
  // For example, "hi" at rate 0 takes (200 + 2 × 120) × 200 / 200 = 440 ms; at rate 100 it takes
  // 88000 / 300 = 293 ms, rounded down.
  return (kStartMs + kPerCharacterMs * CodePoints(text)) * 200 / static_cast<uint32_t>(speed);
}

void HeadlessSpeech::Speak(std::string_view text, std::string_view language) {
  const uint32_t start = std::max(clock_(), queue_end_);
  queue_end_ = start + Duration(text, voice_.rate);
  spoken_.push_back({std::string(text), std::string(language), false});
  ends_.push_back(queue_end_);
}

void HeadlessSpeech::Stop() {
  const uint32_t now = clock_();
  for (size_t i = 0; i < spoken_.size(); ++i) {
    if (ends_[i] > now) {
      spoken_[i].cut = true;
      ends_[i] = now;
    }
  }
  queue_end_ = std::min(queue_end_, now);
}

}  // namespace tallow
