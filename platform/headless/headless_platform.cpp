#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/png_file.h"
#include "platform/quit_signals.h"
#include "platform/text_codec.h"
#include "platform/window_place.h"
#include "screens/dialog.h"

namespace tallow {

namespace {

constexpr uint32_t kTimerPeriodMs = 55;
/// The engine pumps at least this often while it waits (one idle pass): a
/// tick due longer ago than this fell due before the previous pump.
constexpr uint32_t kPumpRhythmMs = 20;

const char* AnswerName(MessageAnswer a) {
  switch (a) {
    case MessageAnswer::Ok: return "ok";
    case MessageAnswer::Cancel: return "cancel";
    case MessageAnswer::Yes: return "yes";
    case MessageAnswer::No: return "no";
  }
  return "?";
}

// Clips a copy of `w` x `h` pixels from (sx, sy) to (dx, dy) against both
// pictures; returns false when nothing is left.
bool ClipCopy(int& sx, int& sy, int& dx, int& dy, int& w, int& h, const Surface& src, const Surface& dst) {
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min({w, src.width - sx, dst.width - dx});
  h = std::min({h, src.height - sy, dst.height - dy});
  return w > 0 && h > 0;
}

// Whether a modal dialog keeps the event from the game: presses, moves,
// the wheel and typing do not get past it; key releases (so that no key
// stays held) and close requests do.
bool HeldBackByDialog(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Up:
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::Char:
      return true;
    default:
      return false;
  }
}

// Carries out one `dialog` line on `dialog`; false when it refuses it.
bool ApplyDialogInput(Dialog& dialog, const DialogInput& d) {
  switch (d.verb) {
    case DialogInput::Verb::Click: return dialog.Click(d.control);
    case DialogInput::Verb::Select: return dialog.Select(d.control, d.row);
    case DialogInput::Verb::Activate: return dialog.Activate(d.control, d.row);
    case DialogInput::Verb::Type: return dialog.Type(d.control, Utf8ToSjis(d.text));
    case DialogInput::Verb::Set: return dialog.Set(d.control, Utf8ToSjis(d.text));
    case DialogInput::Verb::Key: return dialog.Key(d.key);
  }
  return false;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : config_(std::move(config)) {
  window_.Resize(kScreenWidth, kScreenHeight);
  answered_.assign(config_.input.size(), false);
  // The client area holds the menu bar and the picture at its own size.
  const int height = kScreenHeight + kMenuBarHeight;
  geometry_ = {(config_.desktop_width - kScreenWidth) / 2, (config_.desktop_height - height) / 2, kScreenWidth,
               height};
  std::stable_sort(config_.screenshots.begin(), config_.screenshots.end(),
                   [](const HeadlessConfig::Shot& a, const HeadlessConfig::Shot& b) { return a.ms < b.ms; });
}

void HeadlessPlatform::ProcessMessages() {
  ++pumps_;
  // Quiet ticks that fell due a whole pump rhythm ago came before the input
  // due now: they are counted as the engine was before that input.
  SkipQuietTicks(now_ - kPumpRhythmMs);
  // A warped pointer arrives as a move, as a real window reports it.
  const std::vector<Point> warps = std::exchange(pending_warps_, {});
  for (const Point& p : warps) {
    if (sink_) sink_->PBMouseMove(p.x, p.y);
  }
  while (next_event_ < config_.input.size() && config_.input[next_event_].ms <= now_) {
    const size_t index = next_event_++;
    if (config_.input[index].kind == InputEvent::Kind::Answer) {
      AnswerDialogQuestion(index);
      continue;
    }
    Dispatch(config_.input[index]);
  }
  // Every timer tick that fell due, so that virtual time keeps its rhythm
  // however long the engine slept; the quiet ones are only counted.
  while (now_ >= next_tick_) {
    SkipQuietTicks(now_);
    if (now_ < next_tick_) break;
    next_tick_ += kTimerPeriodMs;
    if (sink_) sink_->Timer1Timer();
  }
  TakeDueScreenshots();
}

void HeadlessPlatform::SkipQuietTicks(uint32_t by) {
  if (!sink_ || by < next_tick_) return;
  const uint32_t quiet = QuietTicksDue(by, next_tick_, kTimerPeriodMs, sink_->Timer1Quiet());
  if (quiet == 0) return;
  next_tick_ += quiet * kTimerPeriodMs;
  sink_->Timer1Skip(quiet);
}

uint32_t HeadlessPlatform::NextDueTick() {
  if (!pending_warps_.empty()) return now_;
  uint32_t due = sink_ ? FirstBusyTick(next_tick_, kTimerPeriodMs, sink_->Timer1Quiet()) : next_tick_;
  if (next_event_ < config_.input.size()) due = std::min(due, config_.input[next_event_].ms);
  if (next_shot_ < config_.screenshots.size()) due = std::min(due, config_.screenshots[next_shot_].ms);
  if (config_.run_for) due = std::min(due, *config_.run_for);
  return std::max(due, now_);
}

bool HeadlessPlatform::HostQuit() {
  return QuitSignalArrived() || (config_.run_for && now_ >= *config_.run_for);
}

void HeadlessPlatform::Dispatch(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::Dialog) {
    DispatchDialog(e);
    return;
  }
  if (!sink_ || (dialog_ && HeldBackByDialog(e.kind))) return;
  if (e.kind == InputEvent::Kind::Resize) {
    ResizeWindow(e.x, e.y);
    return;
  }
  if (e.kind == InputEvent::Kind::KeyDown && e.alt && e.key == Key::Return) {
    // The window's own shortcut: the game never sees the key.
    sink_->FullScreenKey();
    return;
  }
  if (MenuTakes(e)) return;
  switch (e.kind) {
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Up: DispatchMouse(e); break;
    case InputEvent::Kind::Wheel: sink_->FormMouseWheel(e.delta); break;
    case InputEvent::Kind::KeyDown:
      sink_->FormKeyDown(e.key);
      // Keys that type a character deliver it too, as a keyboard does.
      if (e.key == Key::Return) sink_->FormKeyPress(kCharReturn);
      if (e.key == Key::Escape) sink_->FormKeyPress(kCharEscape);
      if (e.key == Key::Backspace) sink_->FormKeyPress(kCharBackspace);
      if (e.key == Key::Space) sink_->FormKeyPress(' ');
      break;
    case InputEvent::Kind::KeyUp: sink_->FormKeyUp(e.key); break;
    case InputEvent::Kind::Char: sink_->FormKeyPress(e.ch); break;
    case InputEvent::Kind::Close: sink_->CloseRequested(); break;
    case InputEvent::Kind::Answer: break;  // taken by a message box or a dialog's question
    case InputEvent::Kind::Dialog: break;
    case InputEvent::Kind::Resize: break;
  }
}

PictureArea HeadlessPlatform::CurrentPictureArea() const {
  if (full_screen_) return PlacePicture(scale_filter_, 0, 0, config_.desktop_width, config_.desktop_height);
  const int bar = menu_bar_visible_ ? kMenuBarHeight : 0;
  return PlacePicture(scale_filter_, 0, bar, geometry_.width, geometry_.height - bar);
}

bool HeadlessPlatform::MapToPicture(const InputEvent& e, int& x, int& y) const {
  const bool inside = WindowToPicture(CurrentPictureArea(), e.x, e.y, x, y);
  const bool on_menu_bar = !full_screen_ && menu_bar_visible_ && e.y < kMenuBarHeight;
  return inside && !on_menu_bar;
}

void HeadlessPlatform::DispatchMouse(const InputEvent& e) {
  int x = e.x;
  int y = e.y;
  bool& held = window_press_held_[static_cast<int>(e.button)];
  if (e.in_window) {
    const bool on_picture = MapToPicture(e, x, y);
    // As the real window: a release goes to the game wherever it happens
    // when the press did; a press or move off the picture does not.
    if (e.kind == InputEvent::Kind::Up) {
      if (!std::exchange(held, false)) return;
    } else if (!on_picture) {
      return;
    } else if (e.kind == InputEvent::Kind::Down) {
      held = true;
    }
  }
  switch (e.kind) {
    case InputEvent::Kind::Move: sink_->PBMouseMove(x, y); break;
    case InputEvent::Kind::Down: sink_->PBMouseDown(e.button, x, y); break;
    case InputEvent::Kind::Up: sink_->PBMouseUp(e.button, x, y); break;
    default: break;
  }
}

void HeadlessPlatform::ResizeWindow(int width, int height) {
  if (full_screen_ || !resizable_ || width < 1 || height < 1) return;
  geometry_.width = width;
  geometry_.height = height;
}

void HeadlessPlatform::SetMenuBarVisible(bool visible) {
  if (visible == menu_bar_visible_) return;
  menu_bar_visible_ = visible;
  if (!full_screen_) geometry_.height = std::max(1, geometry_.height + (visible ? kMenuBarHeight : -kMenuBarHeight));
}

bool HeadlessPlatform::MenuTakes(const InputEvent& e) {
  const bool press = e.kind == InputEvent::Kind::Down;
  if (e.kind == InputEvent::Kind::Up) {
    // The release of a press that closed the menu stays with the menu.
    bool& held = menu_press_held_[static_cast<int>(e.button)];
    return std::exchange(held, false);
  }
  if (!popup_open_) return false;
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::Char:
      break;
    case InputEvent::Kind::KeyDown:
      if (e.key == Key::Escape) popup_open_ = false;
      break;
    default:
      return false;
  }
  if (press) {
    // A click outside the menu closes it (the headless menu has no items to hit).
    popup_open_ = false;
    menu_press_held_[static_cast<int>(e.button)] = true;
  }
  return true;
}

// An answer that no message box took, due now, goes to the question the
// shown dialog asks; with none it is left for the next message box.
void HeadlessPlatform::AnswerDialogQuestion(size_t index) {
  if (answered_[index] || !dialog_) return;
  const MessageAnswer answer = config_.input[index].answer;
  const bool yes = answer == MessageAnswer::Yes || answer == MessageAnswer::Ok;
  if (dialog_->AnswerQuestion(yes)) answered_[index] = true;
}

void HeadlessPlatform::DispatchDialog(const InputEvent& e) {
  const char* problem = nullptr;
  if (!dialog_) {
    problem = "no dialog is shown";
  } else if (!ApplyDialogInput(*dialog_, e.dialog)) {
    problem = "the dialog refuses it (unknown or disabled control, or no such row)";
  }
  if (!problem) return;
  std::string message = "input line " + std::to_string(e.line) + ": " + e.dialog.source + ": " + problem;
  if (dialog_) message += " [" + std::string(dialog_->Name()) + "]";
  std::fprintf(stderr, "tallow: %s\n", message.c_str());
  dialog_errors_.push_back(std::move(message));
}

void HeadlessPlatform::Sleep(uint32_t ms) {
  TakeScreenshotsWhileAsleep(now_ + ms);
  now_ += ms;
  sound_.Advance(ms);
}

void HeadlessPlatform::TakeScreenshotsWhileAsleep(uint32_t until) {
  if (!pending_warps_.empty()) return;
  uint32_t first_event = sink_ ? FirstBusyTick(next_tick_, kTimerPeriodMs, sink_->Timer1Quiet()) : next_tick_;
  if (next_event_ < config_.input.size()) first_event = std::min(first_event, config_.input[next_event_].ms);
  TakeScreenshotsBefore(std::min(until, first_event));
}

void HeadlessPlatform::TakeDueScreenshots() { TakeScreenshotsBefore(now_ + 1); }

void HeadlessPlatform::TakeScreenshotsBefore(uint32_t limit) {
  while (next_shot_ < config_.screenshots.size() && config_.screenshots[next_shot_].ms < limit) {
    const HeadlessConfig::Shot& shot = config_.screenshots[next_shot_++];
    std::string error;
    if (!WritePng(shot.file, window_, &error)) {
      std::fprintf(stderr, "tallow: screenshot at %u ms: %s\n", shot.ms, error.c_str());
      errors_.push_back(error);
    }
  }
}

void HeadlessPlatform::CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) {
  ++window_writes_;
  int sx = src.left, sy = src.top, w = src.Width(), h = src.Height();
  if (!ClipCopy(sx, sy, dst_x, dst_y, w, h, picture, window_)) return;
  for (int row = 0; row < h; ++row) {
    std::memcpy(window_.Row(dst_y + row) + dst_x * 3, picture.Row(sy + row) + sx * 3, static_cast<size_t>(w) * 3);
  }
}

void HeadlessPlatform::FillWindow(Rect area, uint32_t rgb) {
  ++window_writes_;
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  const int right = std::min(area.right, window_.width);
  const int bottom = std::min(area.bottom, window_.height);
  const uint8_t b = rgb & 0xFF, g = (rgb >> 8) & 0xFF, r = (rgb >> 16) & 0xFF;
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    uint8_t* p = window_.Row(y);
    if (b == g && g == r) {  // black and greys: one fill of the row's bytes
      std::memset(p + left * 3, b, static_cast<size_t>(right - left) * 3);
      continue;
    }
    for (int x = left; x < right; ++x) {
      p[x * 3 + 0] = b;
      p[x * 3 + 1] = g;
      p[x * 3 + 2] = r;
    }
  }
}

bool HeadlessPlatform::OnConnectedDisplay(const WindowGeometry& geometry) {
  const DisplayBounds desktop{0, 0, config_.desktop_width, config_.desktop_height};
  return TitleAreaOnDisplays(geometry, {&desktop, 1});
}

void HeadlessPlatform::DesktopSize(int& width, int& height) {
  width = config_.desktop_width;
  height = config_.desktop_height;
}

bool HeadlessPlatform::EnterFullScreen() {
  full_screen_ = config_.full_screen_available;
  return full_screen_;
}

void HeadlessPlatform::SetTopBar(const std::vector<MenuItem>&, bool visible) { top_bar_visible_ = visible; }

void HeadlessPlatform::ShowPopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  popup_items_ = items;
  popup_x_ = x;
  popup_y_ = y;
  popup_open_ = true;
  ++popups_shown_;
}

// A modal box waits for the user: the virtual clock runs on to the next
// scripted answer, which the box takes. Without one it takes its default
// button (OK or Yes).
MessageAnswer HeadlessPlatform::NextAnswer(MessageKind kind) {
  for (size_t i = next_event_; i < config_.input.size(); ++i) {
    const InputEvent& e = config_.input[i];
    if (e.kind != InputEvent::Kind::Answer || answered_[i]) continue;
    answered_[i] = true;
    now_ = std::max(now_, e.ms);
    return e.answer;
  }
  return kind == MessageKind::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MessageAnswer HeadlessPlatform::ShowMessage(std::string_view text, std::string_view caption, MessageKind kind) {
  const MessageAnswer answer = NextAnswer(kind);
  std::fprintf(stderr, "[message] %.*s: %.*s -> %s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data(), AnswerName(answer));
  return answer;
}

bool HeadlessPlatform::OpenAddress(std::string_view address) {
  std::fprintf(stderr, "[open] %.*s\n", static_cast<int>(address.size()), address.data());
  return true;
}

}  // namespace tallow
