// Speech output for self-voicing: what the engine asks of the desktop's
// speech service, and the utterance record the headless recorder keeps.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tallow {

/// How the speech service speaks, each from -100 to 100 (0 the service's
/// own default; volume 100 is full).
struct SpeechVoice {
  int rate = 0;
  int pitch = 0;
  int volume = 100;

  bool operator==(const SpeechVoice&) const = default;
};

/// One utterance as it was handed to the service.
struct Utterance {
  std::string text;      ///< UTF-8
  std::string language;  ///< "ja", "en"...
  bool cut = false;      ///< stopped before it was finished
};

/// The speech service. Utterances queue up behind each other; Stop drops
/// the one being spoken and all that wait.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;

  /// Whether speech can be heard. The first call may connect to the
  /// service; when that fails the output says so once and stays silent.
  virtual bool IsAvailable() = 0;
  /// Queues `text` (UTF-8) in `language` (an IETF tag such as "ja").
  virtual void Speak(std::string_view text, std::string_view language) = 0;
  /// Silences the output at once: the utterance being spoken is cut and the
  /// waiting ones are dropped.
  virtual void Stop() = 0;
  /// Rate, pitch and volume for the coming utterances.
  virtual void SetVoice(const SpeechVoice& voice) = 0;
  /// The utterances since start, for the headless state dump; a real
  /// service keeps none.
  virtual std::span<const Utterance> Spoken() const { return {}; }
};

}  // namespace tallow
