// The settings dialog's controls by name, as scripted input drives them and
// the state dump describes them, and the credits page's text.
#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "screens/settings_dialog.h"

namespace tallow {

namespace {

// The names scripted input and the dump use for controls outside the numeric table; each numeric
// control goes by its table name instead.
constexpr std::string_view kTab = "tab";
constexpr std::string_view kFontList = "font";
constexpr std::string_view kFontName = "font-name";
constexpr std::string_view kCredits = "credits";
constexpr std::string_view kClose = "close";
constexpr std::string_view kVoiceTest = "voice-test";
constexpr std::string_view kDefaultColour = "default-colour";

// The shown pages' names, by SettingsPage.
constexpr std::array<std::string_view, kShownSettingsPages> kPageNames = {"system", "sound", "text", "credits",
                                                                          "presets"};

// One paragraph a library, with no line broken inside a sentence: the page
// wraps the text to its own width.
constexpr std::string_view kCreditsText =
    "This program uses the following libraries.\n"
    "\n"
    "SDL2 (Simple DirectMedia Layer): zlib licence.\n"
    "\n"
    "Dear ImGui: MIT licence. With stb_truetype and stb_rect_pack: MIT licence or public domain.\n"
    "\n"
    "FreeType: The FreeType Project licence (FTL), or GPL version 2. Portions of this software are copyright (C) "
    "The FreeType Project (www.freetype.org).\n"
    "\n"
    "Fontconfig: MIT-style licence.\n"
    "\n"
    "libogg and libvorbis (Ogg Vorbis): BSD-style licence, Xiph.Org Foundation.\n"
    "\n"
    "libjpeg-turbo: IJG licence and modified BSD licence. This software is based in part on the work of the "
    "Independent JPEG Group.\n"
    "\n"
    "libpng: PNG Reference Library licence.\n"
    "\n"
    "FFmpeg (libavformat, libavcodec, libavutil, libswscale, libswresample), for movies: GNU Lesser General "
    "Public License version 2.1 or later, the FFmpeg developers.\n";

// Accepts only text that is wholly a decimal int32_t: "42" gives 42, while "42x", "", " 5", "+5"
// or a number past the int32_t range fail, so Set never acts on partial or overflowing input.
bool ParseInt(std::string_view text, int32_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Builds one dump entry; rows and selected keep DialogControl's defaults, which only the font list
// replaces.
DialogControl Described(std::string_view name, DialogControl::Kind kind, std::string value) {
  DialogControl control;
  control.name = name;
  control.kind = kind;
  control.value = std::move(value);
  return control;
}

}  // namespace

std::string_view LibraryCredits() { return kCreditsText; }

// Every button is refused while the dialog is closed, and an unknown name returns false; the voice
// test and Default buttons pass back their handlers' own result.
bool SettingsDialog::Click(std::string_view control) {
  if (!open_) return false;
  if (control == kClose) {
    Close();
    return true;
  }
  if (control == kVoiceTest) return TestVoice();
  if (control == kDefaultColour) return DefaultColour();
  return false;
}

// Only the font list takes a row; SelectFont decides whether the row exists.
bool SettingsDialog::Select(std::string_view list, int row) { return list == kFontList && SelectFont(row); }

// A double click on a face chooses it, as a click does.
bool SettingsDialog::Activate(std::string_view list, int row) { return Select(list, row); }

// The face box takes a typed name that the list holds.
bool SettingsDialog::Type(std::string_view field, std::string_view sjis_text) {
  // The typed face goes to the list's name, "font"; "font-name" appears only in the dump, as the
  // current face.
  return field == kFontList && SelectFontByName(sjis_text);
}

// Only the five shown page names are matched, so the hidden game page cannot be reached by name,
// and an unknown page name returns false.
bool SettingsDialog::Set(std::string_view control, std::string_view value) {
  if (control == kTab) {
    for (int page = 0; page < kShownSettingsPages; ++page) {
      if (value == kPageNames[page]) return ShowPage(static_cast<SettingsPage>(page));
    }
    return false;
  }
  if (control == kFontList) return SelectFontByName(value);
  // The first table entry whose name matches decides: text that fails ParseInt returns false at
  // once, and a parsed number goes to SetValue, which clamps or refuses it by the control's kind.
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const auto id = static_cast<SettingsControl>(i);
    if (control != SettingsControlAt(id).name) continue;
    int32_t number = 0;
    return ParseInt(value, number) && SetValue(id, number);
  }
  return false;
}

// Escape goes through Click, so like the close button it does nothing while the dialog is closed.
bool SettingsDialog::Key(DialogKey key) {
  if (key != DialogKey::Escape) return false;
  return Click(kClose);
}

// Dump order: the tab's page name, the visible numeric controls in SettingsControl order, the font
// list, the current face, the credits text, then the three buttons.
std::vector<DialogControl> SettingsDialog::Describe() const {
  std::vector<DialogControl> controls;
  controls.push_back(Described(kTab, DialogControl::Kind::Value, std::string(kPageNames[static_cast<int>(page_)])));
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const auto id = static_cast<SettingsControl>(i);
    // Hidden controls are left out, so the dump lists only controls the player can see.
    if (!Visible(id)) continue;
    controls.push_back(Described(SettingsControlAt(id).name, DialogControl::Kind::Value, std::to_string(values_[i])));
  }
  DialogControl fonts = Described(kFontList, DialogControl::Kind::List, "");
  for (const std::string& name : fonts_) fonts.rows.push_back({name});
  // -1 when the current face is not in the list.
  fonts.selected = font_row_;
  controls.push_back(std::move(fonts));
  controls.push_back(Described(kFontName, DialogControl::Kind::Value, font_name_));
  controls.push_back(Described(kCredits, DialogControl::Kind::Field, std::string(kCreditsText)));
  for (std::string_view button : {kVoiceTest, kDefaultColour, kClose}) {
    // The buttons report "enabled" only while open, matching Click's refusal when closed.
    controls.push_back(Described(button, DialogControl::Kind::Button, open_ ? "enabled" : "disabled"));
  }
  return controls;
}

}  // namespace tallow
