/*
 * Tracks the link to the speech service as untried, open or failed: the first IsAvailable call,
 * which Speak also makes, settles it, and once failed it stays failed because every refused call
 * goes through Lost. Voice and language are sent only when needed: before the text, Speak sends a
 * voice the service has not yet taken and any language that differs from the last one set.
 */
#include "platform/speech_dispatcher.h"

#include <cstdio>

namespace tallow {

bool SpeechDispatcherOutput::IsAvailable() {
  if (link_ == Link::Untried) {
    link_ = client_ && client_->Open() ? Link::Open : Link::Failed;
    if (link_ == Link::Failed) {
      std::fprintf(stderr, "tallow: speech is unavailable: the speech service (speech-dispatcher) cannot be reached\n");
    }
  }
  return link_ == Link::Open;
}

void SpeechDispatcherOutput::Lost(const char* what) {
  std::fprintf(stderr, "tallow: the speech service refused to %s; speech is off\n", what);
  link_ = Link::Failed;
}

void SpeechDispatcherOutput::Speak(std::string_view text, std::string_view language) {
  if (text.empty() || !IsAvailable()) return;
  if (!voice_sent_) {
    // A SetVoice call made before the link opened only stored the voice, so it reaches the service
    // here.
    if (!client_->SetVoice(voice_)) return Lost("take the rate, pitch and volume");
    voice_sent_ = true;
  }
  if (language != language_) {
    // A language the service has no voice for is its own affair: it falls back to its default.
    if (!client_->SetLanguage(std::string(language))) return Lost("set the language");
    language_ = language;
  }
  if (!client_->Say(std::string(text))) Lost("speak");
}

void SpeechDispatcherOutput::Stop() {
  if (link_ != Link::Open) return;
  if (!client_->Cancel()) Lost("stop");
}

void SpeechDispatcherOutput::SetVoice(const SpeechVoice& voice) {
  // Skips the call to the service when the voice is unchanged and the service already has it.
  if (voice == voice_ && voice_sent_) return;
  voice_ = voice;
  voice_sent_ = false;
  if (link_ != Link::Open) return;
  if (!client_->SetVoice(voice_)) return Lost("take the rate, pitch and volume");
  voice_sent_ = true;
}

}  // namespace tallow
