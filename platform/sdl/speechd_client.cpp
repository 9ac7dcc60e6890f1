#include "platform/sdl/speechd_client.h"

#include <libspeechd.h>

#include <cstdlib>

namespace tallow {

namespace {

class SpeechdClient final : public SpeechClient {
 public:
  ~SpeechdClient() override {
    if (connection_ != nullptr) spd_close(connection_);
  }

  bool Open() override {
    char* error = nullptr;
    // Autospawn: the service starts with the first client, as desktops run it.
    connection_ = spd_open2("tallow", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::free(error);
    return connection_ != nullptr;
  }
  bool Say(const std::string& utf8) override { return spd_say(connection_, SPD_TEXT, utf8.c_str()) >= 0; }
  bool Cancel() override { return spd_cancel(connection_) == 0; }
  bool SetLanguage(const std::string& language) override {
    return spd_set_language(connection_, language.c_str()) == 0;
  }
  bool SetVoice(const SpeechVoice& voice) override {
    return spd_set_voice_rate(connection_, voice.rate) == 0 && spd_set_voice_pitch(connection_, voice.pitch) == 0 &&
           spd_set_volume(connection_, voice.volume) == 0;
  }

 private:
  SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechClient> MakeSpeechdClient() { return std::make_unique<SpeechdClient>(); }

}  // namespace tallow
