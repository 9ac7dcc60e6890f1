// The headless platform's speech: nothing is heard; each utterance is kept
// with its language and takes a length of virtual time that Stop may cut.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/speech.h"

namespace tallow {

class HeadlessSpeech final : public SpeechOutput {
 public:
  /// `clock` gives the virtual time in milliseconds.
  explicit HeadlessSpeech(std::function<uint32_t()> clock) : clock_(std::move(clock)) {}

  bool IsAvailable() override { return true; }
  /// Starts when the utterance before it ends (now when none is spoken).
  void Speak(std::string_view text, std::string_view language) override;
  /// Marks every utterance not finished by now as cut.
  void Stop() override;
  /// Whether an utterance is still being spoken or waits.
  bool IsSpeaking() const { return clock_() < queue_end_; }
  void SetVoice(const SpeechVoice& voice) override { voice_ = voice; }
  std::span<const Utterance> Spoken() const override { return spoken_; }

  const SpeechVoice& voice() const { return voice_; }
  /// How long `text` takes at `rate`: a fixed start plus a time per
  /// character, shorter at a higher rate.
  static uint32_t Duration(std::string_view text, int rate);

 private:
  std::function<uint32_t()> clock_;
  SpeechVoice voice_;
  std::vector<Utterance> spoken_;
  std::vector<uint32_t> ends_;  ///< by utterance: when it finishes
  uint32_t queue_end_ = 0;
};

}  // namespace tallow
