// The speech-dispatcher client library behind SpeechClient: one connection
// of this program, opened on the first utterance.
#pragma once

#include <memory>

#include "platform/speech_dispatcher.h"

namespace tallow {

/// A client that connects to the desktop's speech service when opened.
std::unique_ptr<SpeechClient> MakeSpeechdClient();

}  // namespace tallow
