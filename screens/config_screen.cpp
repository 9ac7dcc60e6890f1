// The config screen: opening and closing with the roll, drawing the settings
// in force from the highlight picture, hover, clicks and knob drags.
#include "screens/config_screen.h"

#include <algorithm>
#include <cstring>

#include "audio/sound_names.h"
#include "graphics/pixel_masked_draw.h"

namespace tallow {

namespace {

/// The roll moves by this many rows every 10 ms.
constexpr int kRollRows = 32;
constexpr int kRollPeriodMs = 10;

/// Copies rectangle `r` of `src` to the same place of `dst`, clipped to both.
void CopyArea(const Surface& src, Surface& dst, const std::array<int32_t, 4>& r) {
  // Rectangles are left, top, right, bottom, with right and bottom exclusive; the copy clips to 0
  // and to the smaller surface and moves 3 bytes per pixel. Example: r = {-10, 5, 900, 50} between
  // two 800-wide surfaces copies columns 0..799 of rows 5..49, 2400 bytes a row.
  const int left = std::max({r[0], 0});
  const int top = std::max({r[1], 0});
  const int right = std::min({r[2], src.width, dst.width});
  const int bottom = std::min({r[3], src.height, dst.height});
  if (right <= left || bottom <= top) return;
  const size_t bytes = static_cast<size_t>(right - left) * 3;
  for (int y = top; y < bottom; ++y) {
    std::memcpy(dst.Row(y) + static_cast<size_t>(left) * 3, src.Row(y) + static_cast<size_t>(left) * 3, bytes);
  }
}

}  // namespace

ConfigScreen::ConfigScreen(const GameDefinition& def, const LayoutParams& layout, Settings& settings,
                           Variables& vars, Surface& screen, ConfigScreenHost& host)
    : def_(def), layout_(layout), settings_(settings), vars_(vars), screen_(screen), host_(host) {}

// --- Opening and closing ---------------------------------------------------------------

void ConfigScreen::Open() {
  if (IsOpen()) return;
  // The screen's picture and the window's frame are taken before anything is drawn, since Draw
  // overwrites screen_ and the roll needs the game's frame.
  kept_screen_ = screen_;
  host_.ReadWindow(old_frame_);
  host_.LoadPicture(def_.ConfigPictures[0], pictures_.base);
  host_.LoadPicture(def_.ConfigPictures[1], pictures_.highlight);
  host_.LoadPicture(def_.ConfigKnobPictures[0], pictures_.volume_knob);
  // The auto knob is optional; left empty, it is skipped by Draw's width test, as is a volume knob
  // that failed to load.
  if (!def_.ConfigKnobPictures[1].empty()) host_.LoadPicture(def_.ConfigKnobPictures[1], pictures_.auto_knob);
  knob_half_width_ = pictures_.volume_knob.width / 2;
  item_ = kCfgNone;
  drag_ = 0;
  phase_ = ConfigScreenPhase::Opening;
  host_.SetScreenOpen(true);
  PlaceAutoKnob();
  Draw();
  // With a 600-row screen and one period a step, h runs 32, 64, ..., 576 and stops at 608; a late
  // frame adds several steps at once, so the roll keeps its pace.
  Roll(kRollRows, kRollRows);
  // Open is set only after the roll: WaitPeriods lets the window process messages, and the mouse
  // handlers ignore anything outside the Open phase.
  phase_ = ConfigScreenPhase::Open;
  Show();
}

void ConfigScreen::Close() {
  if (phase_ != ConfigScreenPhase::Open) return;
  // Closing makes a second Close, or any mouse event during the roll-out, do nothing.
  phase_ = ConfigScreenPhase::Closing;
  Roll(kScreenHeight - kRollRows, -kRollRows);
  // The kept picture goes back before the pictures and buffers are emptied; the settings are
  // stored only after the screen is marked closed, and ScreenClosed comes last.
  screen_ = kept_screen_;
  pictures_ = ConfigScreenPictures{};
  kept_screen_ = Surface{};
  old_frame_ = Surface{};
  work_ = Surface{};
  item_ = kCfgNone;
  drag_ = 0;
  phase_ = ConfigScreenPhase::Closed;
  host_.SetScreenOpen(false);
  const auto values = ConfigStoredValues(settings_);
  host_.StoreSettings(values);
  host_.ApplyScreenMode();
  host_.ScreenClosed();
}

void ConfigScreen::Leave() {
  if (phase_ != ConfigScreenPhase::Open) return;
  host_.ResumeScript();
  Close();
}

void ConfigScreen::Roll(int from, int step) {
  host_.StartPacing();
  for (int h = from; h > 0 && h < kScreenHeight; h += step * host_.WaitPeriods(kRollPeriodMs)) {
    SqueezeConfigRows(screen_, old_frame_, h, work_);
    host_.CopyToWindow(work_, work_.Bounds(), 0, 0);
  }
}

// --- Drawing ---------------------------------------------------------------------------

void ConfigScreen::Highlight(const std::array<int32_t, 4>& r) { CopyArea(pictures_.highlight, screen_, r); }

void ConfigScreen::Draw() {
  // Each draw starts from the whole base picture, erasing earlier highlights; each two-way option
  // then lights one item of its pair, chosen by its setting.
  CopyArea(pictures_.base, screen_, {0, 0, kScreenWidth, kScreenHeight});
  const Settings& s = settings_;
  Highlight(ConfigItemRect(def_, s.SMode != 0 ? kCfgFullScreen : kCfgWindow));
  Highlight(ConfigItemRect(def_, s.GMode != 0 ? kCfgGraphicsFast : kCfgGraphicsNormal));
  // Only Delay 0 means by character; any other value lights the at-once item.
  Highlight(ConfigItemRect(def_, s.Delay == 0 ? kCfgTextByChar : kCfgTextAtOnce));
  Highlight(ConfigItemRect(def_, s.Seen != 0 ? kCfgSkipStops : kCfgSkipGoesOn));
  Highlight(ConfigItemRect(def_, s.WHEEL_MODE != 0 ? kCfgWheelLog : kCfgWheelPages));

  for (int bar = 0; bar < 4; ++bar) {
    // Bar 0 is the master volume from the host, and bars 1..3 are the stored volumes; undefined
    // bars, or a knob picture that did not load, are skipped.
    if (!ConfigVolumeBarDefined(def_, bar) || pictures_.volume_knob.width == 0) continue;
    const auto& row = def_.ConfigVolumeRows[static_cast<size_t>(bar)];
    const int x = ConfigVolumeKnobX(row[0], def_.ConfigVolumeBar[0], knob_half_width_, Volume(bar));
    DrawMaskedSideBySide(screen_, x, row[1], pictures_.volume_knob);
  }

  int32_t& level = vars_.S[kConfigAutoLevelVar];
  level = std::max(level, int32_t{1});
  if (ConfigAutoDefined(def_) && pictures_.auto_knob.width > 0) {
    const auto& r = def_.ConfigRects[CFG_AUTO];
    DrawMaskedSideBySide(screen_, r[0] + auto_offset_, r[1], pictures_.auto_knob);
  }

  // The right-click choice is lit only when the game defines button rows and RC_MODE lies in 0..4.
  if (def_.ConfigButtonRows[0][0] != 0 && s.RC_MODE >= 0 && s.RC_MODE <= 4) {
    Highlight(ConfigButtonRect(def_, kCfgRightClickFirst + s.RC_MODE));
  }
  for (int i = 0; i < 5; ++i) {
    if (s.SE[static_cast<size_t>(i)] != 0) Highlight(ConfigButtonRect(def_, kCfgEffectFirst + i));
  }
  if (s.BGM_ENA != 0) Highlight(ConfigButtonRect(def_, kCfgMusicSwitch));
  if (s.CV1 != 0) Highlight(ConfigButtonRect(def_, kCfgVoiceSwitch));
  if (s.SE_ENA != 0) Highlight(ConfigButtonRect(def_, kCfgEffectSwitch));
  if (s.CV2 != 0) Highlight(ConfigButtonRect(def_, kCfgVoice2Switch));

  if (def_.ConfigShaselSize[0] == 0) return;
  // Each preset V200..V202 holding 0..2 lights one of three buttons: preset 1 with choice 2 lights
  // kCfgPresetFirst + 5.
  for (int preset = 0; preset < 3; ++preset) {
    const int32_t choice = vars_.V[static_cast<size_t>(kConfigPresetVar + preset)];
    if (choice < 0 || choice > 2) continue;
    Highlight(ConfigButtonRect(def_, kCfgPresetFirst + 3 * preset + choice));
  }
}

void ConfigScreen::Show() { host_.CopyToWindow(screen_, screen_.Bounds(), 0, 0); }

void ConfigScreen::ButtonToWindow(const Surface& picture, const std::array<int32_t, 4>& r) {
  const int left = std::max(r[0], 0);
  const int top = std::max(r[1], 0);
  // Clipped to the picture, then copied straight to the window at the same place, bypassing
  // screen_, so hover lighting leaves screen_ as Draw left it.
  const Rect area{left, top, std::min(r[2], picture.width), std::min(r[3], picture.height)};
  if (area.Empty()) return;
  host_.CopyToWindow(picture, area, area.left, area.top);
}

bool ConfigScreen::IsPushButton(int item) {
  return item == kCfgDetail || item == kCfgClose || item == kCfgVoiceTest || item == kCfgVolumeDefaults ||
         item == kCfgDefaults;
}

// --- Values ----------------------------------------------------------------------------

int32_t ConfigScreen::Volume(int bar) const {
  if (bar == 0) return host_.MasterVolume();
  return settings_.Vol[static_cast<size_t>(bar - 1)];
}

void ConfigScreen::SetVolume(int bar, int32_t volume) {
  if (bar == 0) {
    host_.SetMasterVolume(volume);
    return;
  }
  settings_.Vol[static_cast<size_t>(bar - 1)] = volume;
}

void ConfigScreen::VolumeFromX(int bar, int x) {
  const int d = x - def_.ConfigVolumeRows[static_cast<size_t>(bar)][0];
  const int32_t volume = ConfigVolumeFromOffset(d, def_.ConfigVolumeBar[0], knob_half_width_);
  // Pointer moves within one volume step do nothing, so the redraw and the reapplying of volumes
  // happen only on a real change; MouseDown seeds last_volume_.
  if (volume == last_volume_) return;
  last_volume_ = volume;
  SetVolume(bar, volume);
  Draw();
  Show();
  host_.ApplyVolumes();
}

void ConfigScreen::AutoFromX(int x) {
  const auto& r = def_.ConfigRects[CFG_AUTO];
  const AutoDrag drag = ConfigAutoFromX(x, r[0], r[2]);
  auto_offset_ = drag.offset;
  vars_.S[kConfigAutoLevelVar] = drag.level;
}

void ConfigScreen::PlaceAutoKnob() {
  int32_t& level = vars_.S[kConfigAutoLevelVar];
  level = std::max(level, int32_t{1});
  const auto& r = def_.ConfigRects[CFG_AUTO];
  auto_offset_ = ConfigAutoOffset(level, r[2] - r[0]);
}

void ConfigScreen::RestoreDefaultVolumes() {
  // The master volume (bar 0) is left alone; the three stored volumes take the layout's values
  // from VOLUME1 on.
  for (int i = 0; i < 3; ++i) settings_.Vol[static_cast<size_t>(i)] = layout_[VOLUME1 + i];
  host_.ApplyVolumes();
}

void ConfigScreen::RestoreDefaults() {
  RestoreDefaultVolumes();
  Settings& s = settings_;
  // The music restarts only when it was off, so pressing defaults with music playing does not
  // interrupt it.
  const bool music_was_off = s.BGM_ENA == 0;
  s.BGM_ENA = 1;
  if (music_was_off) host_.RestartMusic();
  s.SE_ENA = 1;
  s.Delay = 0;
  s.GMode = 0;
  s.SMode = 0;
  s.Seen = 1;
  s.SkipMode = 0;
  s.BreakonSelect = 1;
  s.RC_MODE = 0;
  s.WHEEL_MODE = 0;
  s.CS_SWAP = 0;
  s.EFX_CUT = 1;
  s.CV1 = 1;
  s.CV2 = 1;
  s.SE.fill(1);
  for (int preset = 0; preset < 3; ++preset) vars_.V[static_cast<size_t>(kConfigPresetVar + preset)] = 0;
  vars_.S[kConfigAutoLevelVar] = 5;
  // The knob follows the level at once, not only at the next opening.
  PlaceAutoKnob();
}

// --- The mouse -------------------------------------------------------------------------

void ConfigScreen::MouseMove(int x, int y) {
  if (phase_ != ConfigScreenPhase::Open) return;
  // While dragging, the hovered item is not followed: drag_ 1..4 moves bar drag_ - 1, and 5 moves
  // the auto knob.
  if (drag_ >= 1 && drag_ <= 4) {
    VolumeFromX(drag_ - 1, x);
    return;
  }
  if (drag_ == 5) {
    AutoFromX(x);
    Draw();
    Show();
    return;
  }
  const int now = ConfigItemAt(def_, x, y);
  if (now == item_) return;
  // Only push buttons light on hover: the old one is drawn dark from the base picture, and the new
  // one is lit from the highlight picture.
  if (IsPushButton(item_)) ButtonToWindow(pictures_.base, ConfigItemRect(def_, item_));
  if (IsPushButton(now)) ButtonToWindow(pictures_.highlight, ConfigItemRect(def_, now));
  item_ = now;
}

void ConfigScreen::MouseDown(int x, int y) {
  if (phase_ != ConfigScreenPhase::Open) return;
  // A press hovers first: a pointer that jumps without moving (a touch, a scripted click)
  // acts on what is under it.
  if (drag_ == 0) MouseMove(x, y);
  Settings& s = settings_;
  const int item = item_;
  switch (item) {
    case kCfgNone: return;
    case kCfgWindow: s.SMode = 0; break;
    case kCfgFullScreen: s.SMode = 1; break;
    case kCfgGraphicsNormal: s.GMode = 0; break;
    case kCfgGraphicsFast: s.GMode = 1; break;
    case kCfgTextByChar: s.Delay = 0; break;
    case kCfgTextAtOnce: s.Delay = 1; break;
    case kCfgSkipStops: s.Seen = 1; break;
    case kCfgSkipGoesOn: s.Seen = 0; break;
    case kCfgWheelPages: s.WHEEL_MODE = 0; break;
    case kCfgWheelLog: s.WHEEL_MODE = 1; break;
    case kCfgDetail:
      // Detail closes the screen, which stores the settings, before the dialog runs; it returns
      // without drawing because the screen is gone.
      Close();
      host_.OpenSettingsDialog();
      host_.ResumeScript();
      return;
    case kCfgClose:
      Leave();
      return;
    case kCfgVoiceTest:
      host_.PlaySoundByName(kSampleVoiceName);
      // The pressed button is drawn dark on the window; MouseUp lights it again while it is still
      // hovered.
      ButtonToWindow(pictures_.base, ConfigItemRect(def_, item));
      break;
    case kCfgVolumeDefaults:
      ButtonToWindow(pictures_.base, ConfigItemRect(def_, item));
      RestoreDefaultVolumes();
      break;
    case kCfgDefaults:
      ButtonToWindow(pictures_.base, ConfigItemRect(def_, item));
      RestoreDefaults();
      break;
    case kCfgAuto:
      AutoFromX(x);
      // With drag_ at 5, later MouseMove calls drag the auto knob until MouseUp.
      drag_ = 5;
      break;
    case kCfgMusicSwitch:
      Toggle(s.BGM_ENA);
      host_.RestartMusic();
      break;
    case kCfgVoiceSwitch: Toggle(s.CV1); break;
    case kCfgEffectSwitch: Toggle(s.SE_ENA); break;
    case kCfgVoice2Switch: Toggle(s.CV2); break;
    default:
      if (item >= kCfgVolumeFirst && item <= kCfgVolumeLast) {
        const int bar = item - kCfgVolumeFirst;
        const int d = x - def_.ConfigVolumeRows[static_cast<size_t>(bar)][0];
        // last_volume_ is seeded with the pressed value, so the drag acts only on a change from
        // it; drag_ becomes bar + 1 to name the bar.
        last_volume_ = ConfigVolumeFromOffset(d, def_.ConfigVolumeBar[0], knob_half_width_);
        SetVolume(bar, last_volume_);
        host_.ApplyVolumes();
        drag_ = bar + 1;
      } else if (item >= kCfgRightClickFirst && item < kCfgEffectFirst) {
        // The offset from the first right-click item is the mode itself, and an effect item's
        // offset picks its SE entry.
        s.RC_MODE = item - kCfgRightClickFirst;
      } else if (item >= kCfgEffectFirst && item < kCfgMusicSwitch) {
        Toggle(s.SE[static_cast<size_t>(item - kCfgEffectFirst)]);
      } else if (item >= kCfgPresetFirst && item <= kCfgPresetLast) {
        // A preset item at offset k sets preset k / 3 to choice k % 3, so offset 7 sets V202 to 1.
        vars_.V[static_cast<size_t>(kConfigPresetVar + (item - kCfgPresetFirst) / 3)] = (item - kCfgPresetFirst) % 3;
      }
      break;
  }
  // Every press that did not return redraws and shows the screen, so its change is visible at
  // once.
  Draw();
  Show();
}

void ConfigScreen::MouseUp() {
  if (phase_ != ConfigScreenPhase::Open) return;
  drag_ = 0;
  // The pressed buttons light again while the pointer is still on them.
  if (item_ == kCfgVoiceTest || item_ == kCfgVolumeDefaults || item_ == kCfgDefaults) {
    ButtonToWindow(pictures_.highlight, ConfigItemRect(def_, item_));
  }
}

}  // namespace tallow
