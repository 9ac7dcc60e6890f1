// Self-voicing through speech-dispatcher: the connection's rules (connect
// on first use, say once that speech is unavailable, language per utterance)
// over a thin client that the tests replace with a fake one.
#pragma once

#include <memory>
#include <string>

#include "platform/speech.h"

namespace tallow {

/// The calls of the speech-dispatcher client library that the output uses.
/// Each returns false when the service refused it.
class SpeechClient {
 public:
  virtual ~SpeechClient() = default;
  /// Connects (the library may start the service); false when it cannot.
  virtual bool Open() = 0;
  virtual bool Say(const std::string& utf8) = 0;
  virtual bool Cancel() = 0;
  virtual bool SetLanguage(const std::string& language) = 0;
  virtual bool SetVoice(const SpeechVoice& voice) = 0;
};

class SpeechDispatcherOutput final : public SpeechOutput {
 public:
  explicit SpeechDispatcherOutput(std::unique_ptr<SpeechClient> client) : client_(std::move(client)) {}

  /// Connects on the first call; a refused connection is written to
  /// standard error once and never tried again.
  bool IsAvailable() override;
  void Speak(std::string_view text, std::string_view language) override;
  void Stop() override;
  void SetVoice(const SpeechVoice& voice) override;

 private:
  enum class Link { Untried, Open, Failed };
  /// A refused call: the service went away; speech is off from now on.
  void Lost(const char* what);

  std::unique_ptr<SpeechClient> client_;
  Link link_ = Link::Untried;
  std::string language_;  ///< the language last set on the connection
  SpeechVoice voice_;
  bool voice_sent_ = false;
};

}  // namespace tallow
