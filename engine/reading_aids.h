// Reading aids for players who cannot read the screen well: self-voicing of
// the page, choices, notices and questions, and the page's text copied out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/page_transcript.h"

namespace tallow {

class TForm1;

/// The language tag of `utf8` for the speech service: "ja" when it holds a
/// Japanese character (kana, kanji, full-width forms, CJK punctuation),
/// "en" otherwise.
std::string_view SpeechLanguage(std::string_view utf8);

class ReadingAids {
 public:
  explicit ReadingAids(TForm1& form) : form_(form) {}

  // The story's message text, as the interpreter writes it (Shift-JIS).
  void Append(std::string_view sjis) { transcript_.Append(sjis); }
  void CommitLine() { transcript_.CommitLine(); }
  void SpeakerName(std::string_view sjis) { transcript_.SetName(sjis); }
  /// A recorded voice plays for the line being written (or the next).
  void VoiceForLine() { transcript_.MarkVoiced(); }

  /// Once a pass in the story: reads what the page shows once the story
  /// waits for a click, the option the focus reaches, and copies a new page
  /// when AutoCopy asks. A playing voice silences the speech and holds what
  /// is left to read until it ends; skipping reads nothing.
  void Step();
  /// Whether something waits to be read once the voice ends: the passes
  /// must go on meanwhile.
  bool Waiting() const { return held_; }
  /// The player pressed something (a click, a key, the wheel, a menu): the
  /// speech stops at once.
  void Interrupt();

  /// The self-voicing toggle (Shift+V, the menu): stored as SelfVoicing.
  /// Turned on without a speech service, it says so once in a notice.
  void ToggleSelfVoicing();
  /// A reading aid's on/off setting: flipped, stored under `stored_name` and
  /// told in a notice as `label` on or off.
  void ToggleSetting(std::string_view stored_name, int32_t& value, std::string_view label);
  /// Speaks `utf8` at once when self-voicing is on (a notice, a question, the
  /// option taken), cutting what was being said.
  void SpeakNow(std::string_view utf8);
  /// The speech's rate, pitch and volume from the settings.
  void ApplyVoiceSettings();

  /// The current page as UTF-8: the speaker first as "name: text", then the
  /// rows of the page, one a line.
  std::string PageText() const;
  /// Shift+C and the menu: the page's text to the clipboard.
  void CopyPage();
  /// The text last copied (empty before the first copy).
  const std::string& LastCopied() const { return copied_; }

 private:
  bool On() const;
  /// Reads the lines the page gained, each "name: text" when it has a speaker.
  void ReadPage();
  /// Speaks the option under the focus when it changed.
  void ReadFocusedOption();
  void Speak(std::string_view utf8);

  TForm1& form_;
  PageTranscript transcript_;
  bool held_ = false;            ///< lines wait for the voice to end
  bool speaking_ = false;        ///< something was spoken since the last stop
  int32_t spoken_option_ = 0;    ///< the option last read (0 none)
  bool unavailable_said_ = false;
  std::string copied_;
};

}  // namespace tallow
