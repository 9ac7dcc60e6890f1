#include "platform/sdl/speechd_client.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <cstdlib>

namespace tallow {

namespace {

// The client library is opened with the first utterance, not linked: a
// player who never turns self-voicing on does not load it. Only its types
// come from the header.
constexpr const char* kLibrary = "libspeechd.so.2";

struct SpeechdCalls {
  decltype(&spd_open2) open2 = nullptr;
  decltype(&spd_close) close = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_set_language) set_language = nullptr;
  decltype(&spd_set_voice_rate) set_rate = nullptr;
  decltype(&spd_set_voice_pitch) set_pitch = nullptr;
  decltype(&spd_set_volume) set_volume = nullptr;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

class SpeechdClient final : public SpeechClient {
 public:
  ~SpeechdClient() override {
    if (connection_ != nullptr) calls_.close(connection_);
    if (library_ != nullptr) dlclose(library_);
  }

  bool Open() override {
    if (!LoadLibrary()) return false;
    char* error = nullptr;
    // Autospawn: the service starts with the first client, as desktops run it.
    connection_ = calls_.open2("tallow", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::free(error);
    return connection_ != nullptr;
  }
  bool Say(const std::string& utf8) override { return calls_.say(connection_, SPD_TEXT, utf8.c_str()) >= 0; }
  bool Cancel() override { return calls_.cancel(connection_) == 0; }
  bool SetLanguage(const std::string& language) override {
    return calls_.set_language(connection_, language.c_str()) == 0;
  }
  bool SetVoice(const SpeechVoice& voice) override {
    return calls_.set_rate(connection_, voice.rate) == 0 && calls_.set_pitch(connection_, voice.pitch) == 0 &&
           calls_.set_volume(connection_, voice.volume) == 0;
  }

 private:
  // True once every call is bound; a missing library or call leaves speech
  // unavailable, which the caller reports once.
  bool LoadLibrary() {
    if (library_ == nullptr) library_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return false;
    return Bind(library_, "spd_open2", calls_.open2) && Bind(library_, "spd_close", calls_.close) &&
           Bind(library_, "spd_say", calls_.say) && Bind(library_, "spd_cancel", calls_.cancel) &&
           Bind(library_, "spd_set_language", calls_.set_language) &&
           Bind(library_, "spd_set_voice_rate", calls_.set_rate) &&
           Bind(library_, "spd_set_voice_pitch", calls_.set_pitch) &&
           Bind(library_, "spd_set_volume", calls_.set_volume);
  }

  void* library_ = nullptr;
  SpeechdCalls calls_;
  SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechClient> MakeSpeechdClient() { return std::make_unique<SpeechdClient>(); }

}  // namespace tallow
