// The speech-dispatcher output over a fake client: connecting on first use,
// saying once that speech is unavailable, the language set per utterance,
// the voice settings, and a service that goes away.
#include "platform/speech_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tallow {
namespace {

// Records each call as a line; `refuse` names the call that fails.
struct FakeClient final : SpeechClient {
  // This is a reference to the log that Output owns, so the test can read the calls after the
  // client has been moved into the dispatcher output.
  std::vector<std::string>& calls;
  std::string refuse;
  FakeClient(std::vector<std::string>& log, std::string refused) : calls(log), refuse(std::move(refused)) {}

  bool Note(const std::string& call) {
    calls.push_back(call);
    // rfind(refuse, 0) == 0 means the call begins with refuse, and such a call fails. An empty
    // refuse is a prefix of every call, so the second test is what keeps all calls succeeding when
    // nothing is refused.
    return call.rfind(refuse, 0) != 0 || refuse.empty();
  }
  bool Open() override { return Note("open"); }
  bool Say(const std::string& utf8) override { return Note("say " + utf8); }
  bool Cancel() override { return Note("cancel"); }
  bool SetLanguage(const std::string& language) override { return Note("lang " + language); }
  bool SetVoice(const SpeechVoice& v) override {
    return Note("voice " + std::to_string(v.rate) + " " + std::to_string(v.pitch) + " " + std::to_string(v.volume));
  }
};

// calls is declared before speech, so it is built before the client that refers to it and
// destroyed after it.
struct Output {
  std::vector<std::string> calls;
  SpeechDispatcherOutput speech;
  explicit Output(std::string refuse = "") : speech(std::make_unique<FakeClient>(calls, std::move(refuse))) {}
};

TEST(SpeechDispatcher, ConnectsOnFirstUseAndSetsTheLanguageOnlyWhenItChanges) {
  Output out;
  // A voice set before any speech is only stored. It is sent right after open and before the first
  // language.
  out.speech.SetVoice({20, -10, 80});
  EXPECT_TRUE(out.calls.empty()) << "nothing connects before speech is wanted";
  out.speech.Speak("こんにちは", "ja");
  // The language stays "ja", so no second "lang" call is made.
  out.speech.Speak("また", "ja");
  out.speech.Speak("hello", "en");
  out.speech.Stop();
  EXPECT_EQ(out.calls, (std::vector<std::string>{"open", "voice 20 -10 80", "lang ja", "say こんにちは", "say また",
                                                 "lang en", "say hello", "cancel"}));
}

TEST(SpeechDispatcher, AServiceThatCannotBeReachedIsToldOnceAndNeverTriedAgain) {
  // Open is refused. IsAvailable, Speak and Stop must not try to open again, and the warning goes
  // to stderr once.
  Output out("open");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(out.speech.IsAvailable());
  out.speech.Speak("一", "ja");
  out.speech.Stop();
  EXPECT_FALSE(out.speech.IsAvailable());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.calls, (std::vector<std::string>{"open"}));
  EXPECT_NE(err.find("speech is unavailable"), std::string::npos) << err;
  // The first and last positions of "unavailable" match only when it appears once.
  EXPECT_EQ(err.find("unavailable"), err.rfind("unavailable")) << "said once: " << err;
}

TEST(SpeechDispatcher, AServiceThatRefusesACallTurnsSpeechOff) {
  Output out("say");
  ::testing::internal::CaptureStderr();
  out.speech.Speak("一", "ja");
  out.speech.Speak("二", "ja");
  out.speech.Stop();
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(out.speech.IsAvailable());
  // The default voice 0 0 100 goes out at open. After the first say fails, the second Speak and
  // Stop reach nothing.
  EXPECT_EQ(out.calls, (std::vector<std::string>{"open", "voice 0 0 100", "lang ja", "say 一"}));
}

TEST(SpeechDispatcher, ANewVoiceReachesAnOpenConnectionAtOnce) {
  Output out;
  out.speech.Speak("一", "ja");
  out.calls.clear();
  // The voice already in use is not sent again; a changed one goes out at once because the
  // connection is open.
  out.speech.SetVoice({0, 0, 100});  // unchanged: nothing sent
  out.speech.SetVoice({50, 0, 100});
  EXPECT_EQ(out.calls, (std::vector<std::string>{"voice 50 0 100"}));
}

}  // namespace
}  // namespace tallow
