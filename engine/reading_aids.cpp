#include "engine/reading_aids.h"

#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

constexpr int kNoticeMs = 2000;

// The code point of the UTF-8 sequence starting at `i` (malformed bytes read as themselves).
char32_t CodePointAt(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int n = 0; n < extra && i < s.size(); ++n) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return c;
}

bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, hiragana, katakana
         (c >= 0x3400 && c <= 0x9FFF) ||  // kanji
         (c >= 0xFF00 && c <= 0xFFEF);    // full-width and half-width forms
}

// The characters of a grid row: empty columns and the empty second byte
// of a one-byte character hold NUL and are left out.
std::string RowCharacters(const TextGrid& grid, int row) {
  std::string text;
  for (int column = 0; column < kGridColumns; ++column) {
    const char c = grid.text[static_cast<size_t>(TextGrid::Offset(row, column))];
    if (c != '\0') text += c;
  }
  return text;
}

// `utf8` without the blanks (ASCII and ideographic) that lay out the page.
std::string_view WithoutLayoutBlanks(std::string_view utf8) {
  constexpr std::string_view kWideBlank = "\u3000";
  for (;;) {
    if (utf8.starts_with(' ')) utf8.remove_prefix(1);
    else if (utf8.starts_with(kWideBlank)) utf8.remove_prefix(kWideBlank.size());
    else if (utf8.ends_with(' ')) utf8.remove_suffix(1);
    else if (utf8.ends_with(kWideBlank)) utf8.remove_suffix(kWideBlank.size());
    else return utf8;
  }
}

}  // namespace

std::string_view SpeechLanguage(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    if (IsJapanese(CodePointAt(utf8, i))) return "ja";
  }
  return "en";
}

bool ReadingAids::On() const { return form_.settings.SelfVoicing != 0; }

void ReadingAids::Step() {
  TForm1& f = form_;
  const InterpreterState& st = f.interpreter.state;
  if (f.settings.AutoCopy != 0 && st.WaitKind != 0) {
    std::string page = PageText();
    if (!page.empty() && page != copied_) {
      f.platform.SetClipboardText(page);
      copied_ = std::move(page);
    }
  }
  if (!On() || st.SkipState != 0) {
    // Skipped text is not read later; what was being said stops.
    transcript_.Take();
    held_ = false;
    Interrupt();
    return;
  }
  // The game's own voice wins: the speech stops and waits for it to end.
  if (f.sound.SlotPlaying(0)) {
    if (speaking_) f.platform.Speech()->Stop();
    speaking_ = false;
    held_ = st.WaitKind != 0;
    return;
  }
  held_ = false;
  if (st.WaitKind != 0) ReadPage();
  ReadFocusedOption();
}

void ReadingAids::Interrupt() {
  if (held_) transcript_.Take();  // the page those lines belong to is left behind
  held_ = false;
  if (!speaking_) return;
  speaking_ = false;
  if (SpeechOutput* speech = form_.platform.Speech()) speech->Stop();
}

void ReadingAids::ReadPage() {
  for (const TranscriptLine& line : transcript_.Take()) {
    std::string text = SjisToUtf8(line.text);
    if (!line.name.empty()) text = SjisToUtf8(line.name) + ": " + text;
    Speak(text);
  }
}

void ReadingAids::ReadFocusedOption() {
  const Choices& choices = form_.choices;
  const int32_t mode = form_.interpreter.state.InteractionMode;
  const bool list = mode == kWindowChoiceList || mode == kFullScreenChoiceList || mode == kClickMapMode;
  const int32_t focus = list ? choices.HoverIndex : 0;
  if (focus == spoken_option_) return;
  spoken_option_ = focus;
  if (focus <= 0 || focus > choices.ChoiceCount) return;
  SpeakNow(SjisToUtf8(choices.table.options[static_cast<size_t>(focus)].Text()));
}

void ReadingAids::Speak(std::string_view utf8) {
  utf8 = WithoutLayoutBlanks(utf8);
  if (utf8.empty()) return;
  SpeechOutput* speech = form_.platform.Speech();
  if (speech == nullptr || !speech->IsAvailable()) {
    // Said once; the notice comes back here and finds it said.
    if (unavailable_said_) return;
    unavailable_said_ = true;
    form_.ShowTimedMessage(Utf8ToSjis("音声読み上げを利用できません"), kNoticeMs);
    return;
  }
  speech->Speak(utf8, SpeechLanguage(utf8));
  speaking_ = true;
}

void ReadingAids::SpeakNow(std::string_view utf8) {
  if (!On()) return;
  Interrupt();
  Speak(utf8);
}

void ReadingAids::ApplyVoiceSettings() {
  const Settings& s = form_.settings;
  if (SpeechOutput* speech = form_.platform.Speech()) speech->SetVoice({s.SpeechRate, s.SpeechPitch, s.SpeechVolume});
}

void ReadingAids::ToggleSetting(std::string_view stored_name, int32_t& value, std::string_view label) {
  value = value != 0 ? 0 : 1;
  form_.settings_store.WriteSettingInt(stored_name, value);
  form_.ShowTimedMessage(Utf8ToSjis(std::string(label) + (value != 0 ? "：オン" : "：オフ")), kNoticeMs);
}

void ReadingAids::ToggleSelfVoicing() {
  if (On()) Interrupt();
  // What the page showed before is not read out afterwards.
  transcript_.Take();
  ApplyVoiceSettings();
  ToggleSetting("SelfVoicing", form_.settings.SelfVoicing, "読み上げ");
}

std::string ReadingAids::PageText() const {
  const TForm1& f = form_;
  const TextGrid& grid = f.message_window.state.grid;
  // In the window layout row 0 holds the name plate's text.
  const bool named = f.vars.S[kFullScreenLayoutVar] == 0;
  std::string text;
  for (int row = named ? 1 : 0; row < kGridRows; ++row) {
    const std::string sjis = RowCharacters(grid, row);
    if (sjis.empty()) continue;
    if (!text.empty()) text += '\n';
    text += SjisToUtf8(sjis);
  }
  const std::string_view name = named ? grid.RowText(0) : std::string_view();
  if (text.empty() || name.empty()) return text;
  return SjisToUtf8(name) + ": " + text;
}

void ReadingAids::CopyPage() {
  std::string page = PageText();
  if (page.empty()) return;
  form_.platform.SetClipboardText(page);
  copied_ = std::move(page);
  form_.ShowTimedMessage(Utf8ToSjis("本文をコピーしました"), kNoticeMs);
}

}  // namespace tallow
