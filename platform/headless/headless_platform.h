// The headless platform: a virtual clock that Sleep advances at once,
// scripted input, an in-memory window picture and PNG screenshots. Every
// end-to-end test runs on it, fast and deterministic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_mixer.h"
#include "platform/headless/headless_speech.h"
#include "platform/headless/input_script.h"
#include "platform/platform.h"
#include "platform/tool_tip.h"

namespace tallow {

struct HeadlessConfig {
  std::vector<InputEvent> input;            ///< in time order
  std::optional<uint32_t> run_for;          ///< the host quits at this time
  struct Shot {
    uint32_t ms;
    std::string file;
  };
  std::vector<Shot> screenshots;
  int desktop_width = 1920;
  int desktop_height = 1080;
  bool full_screen_available = true;        ///< whether an 800 x 600 mode exists
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessConfig config);

  uint32_t TickCount() override { return now_; }
  /// Advances the virtual clock by `ms`. Screenshots that fall due while
  /// the engine sleeps show the window as it stands during the sleep (what a
  /// real window shows then), unless input, a timer tick with work or a
  /// pointer move would reach the engine first: those stay for the next pump.
  void Sleep(uint32_t ms) override;

  /// The earliest of the next timer tick that is not quiet (see
  /// WindowEvents::Timer1Quiet), scripted input line, screenshot and the end
  /// of the run; now while a warped pointer waits.
  uint32_t NextDueTick() override;

  void SetEventSink(WindowEvents* sink) override { sink_ = sink; }
  void ProcessMessages() override;
  /// The run time is over, or a quit signal arrived.
  bool HostQuit() override;

  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override;
  void FillWindow(Rect area, uint32_t rgb) override;
  void ReadWindow(Surface& out) override { out = window_; }

  void SetCaption(std::string_view caption) override { caption_ = caption; }
  void DesktopSize(int& width, int& height) override;
  WindowGeometry GetWindowGeometry() override { return geometry_; }
  void SetWindowGeometry(const WindowGeometry& geometry) override { geometry_ = geometry; }
  /// On the one desktop of the configuration.
  bool OnConnectedDisplay(const WindowGeometry& geometry) override;
  void SetBorderless(bool borderless) override { borderless_ = borderless; }
  void SetResizable(bool resizable) override { resizable_ = resizable; }
  bool EnterFullScreen() override;
  void LeaveFullScreen() override { full_screen_ = false; }
  void SetScaleFilter(ScaleFilter filter) override { scale_filter_ = filter; }

  void SetMenuBar(const std::vector<MenuItem>& items) override { menu_bar_ = items; }
  /// The window grows or shrinks by the bar, as the real one does.
  void SetMenuBarVisible(bool visible) override;
  void SetTopBar(const std::vector<MenuItem>& buttons, bool visible) override;
  void ShowPopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
  void ClosePopupMenu() override { popup_open_ = false; }
  bool PopupMenuIsOpen() override { return popup_open_; }
  /// Only the pop-up menu: the headless menu bar never opens a list.
  bool MenuLoopActive() override { return popup_open_; }

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageKind kind) override;
  /// The `dialog` input lines go to this dialog; game input waits meanwhile.
  void ShowDialog(Dialog* dialog) override { dialog_ = dialog; }

  /// Queues a mouse move to (x, y), delivered at the next ProcessMessages.
  void WarpMouse(int x, int y) override { pending_warps_.push_back({x, y}); }
  void SetMouseCursor(int cursor) override { cursor_ = cursor; }
  /// Kept with the virtual time it was asked at: tool_tip() says what a
  /// window would show now.
  void SetToolTip(std::string_view text) override { tool_tip_.Set(text, now_); }

  /// A silent device whose play cursors follow the virtual clock.
  SoundDevice* Sound() override { return &sound_; }
  /// Opens nothing: the address is written to standard error.
  bool OpenAddress(std::string_view address) override;
  /// Kept in memory: the state dump shows it.
  void SetClipboardText(std::string_view utf8) override { clipboard_ = utf8; }
  std::string ClipboardText() override { return clipboard_; }
  /// Records each utterance and cuts it on the virtual clock.
  SpeechOutput* Speech() override { return &speech_; }
  HeadlessSpeech& speech() { return speech_; }

  /// No optical drives on a headless host: deterministic archive lookup.
  bool IsOpticalDrive(const std::string&) override { return false; }

  /// The player resizes the window's client area (menu bar included) to
  /// width x height, as the `resize` input line does; ignored in full screen.
  void ResizeWindow(int width, int height);
  /// Where the picture sits in the window's client area now (or on the
  /// desktop in full screen), as the real window places it.
  PictureArea CurrentPictureArea() const;

  // What tests look at.
  const Surface& window() const { return window_; }
  bool resizable() const { return resizable_; }
  /// How many times the engine pumped events (ProcessMessages): what a real
  /// window would have woken up for.
  uint32_t pumps() const { return pumps_; }
  ScaleFilter scale_filter() const { return scale_filter_; }
  const std::string& caption() const { return caption_; }
  const std::vector<MenuItem>& menu_bar() const { return menu_bar_; }
  bool menu_bar_visible() const { return menu_bar_visible_; }
  bool full_screen() const { return full_screen_; }
  bool borderless() const { return borderless_; }
  bool top_bar_visible() const { return top_bar_visible_; }
  /// The last pop-up menu shown, where, and whether it is still open.
  const std::vector<MenuItem>& popup_items() const { return popup_items_; }
  int popup_x() const { return popup_x_; }
  int popup_y() const { return popup_y_; }
  bool popup_open() const { return popup_open_; }
  int popups_shown() const { return popups_shown_; }
  /// The mouse cursor the engine set last (0 the default one).
  int cursor() const { return cursor_; }
  /// The tip a window would show now (empty while none, or before it is due).
  std::string_view tool_tip() const { return tool_tip_.ShownAt(now_); }
  /// The tip the engine asks for, due or not.
  const std::string& tool_tip_asked() const { return tool_tip_.text(); }
  /// Screenshots that could not be written (each with its reason).
  const std::vector<std::string>& errors() const { return errors_; }
  /// The dialog on show, nullptr when none.
  Dialog* dialog() const { return dialog_; }
  /// `dialog` input lines that found no dialog or that it refused, each as
  /// written on standard error.
  const std::vector<std::string>& dialog_errors() const { return dialog_errors_; }

 private:
  /// Counts (Timer1Skip) the timer ticks due by the tick count `by` that the
  /// engine reports quiet, and moves the next tick past them.
  void SkipQuietTicks(uint32_t by);
  void Dispatch(const InputEvent& e);
  /// Whether the open pop-up menu takes the event, as a menu loop does: a
  /// press closes it (Escape too), moves, the wheel and typing are lost.
  bool MenuTakes(const InputEvent& e);
  /// Hands a `dialog` line to the dialog on show.
  void DispatchDialog(const InputEvent& e);
  void TakeDueScreenshots();
  /// Takes the screenshots due before `until` (exclusive) that no event
  /// would reach the engine ahead of.
  void TakeScreenshotsWhileAsleep(uint32_t until);
  /// Writes every screenshot due before `limit` (exclusive) from the window.
  void TakeScreenshotsBefore(uint32_t limit);
  MessageAnswer NextAnswer(MessageKind kind);
  /// The `answer` line `index` fell due: the shown dialog's question takes it.
  void AnswerDialogQuestion(size_t index);

  /// Maps a mouse event given in client pixels onto the picture; false when
  /// the point is off the picture or on the menu bar.
  bool MapToPicture(const InputEvent& e, int& x, int& y) const;
  /// Delivers a mouse event, mapped first when it is in client pixels.
  void DispatchMouse(const InputEvent& e);

  HeadlessConfig config_;
  WindowEvents* sink_ = nullptr;
  uint32_t now_ = 0;
  uint32_t pumps_ = 0;
  uint32_t next_tick_ = 55;
  size_t next_event_ = 0;
  size_t next_shot_ = 0;
  Surface window_;
  std::string caption_;
  WindowGeometry geometry_;
  bool borderless_ = false;
  bool resizable_ = true;
  ScaleFilter scale_filter_ = ScaleFilter::Smooth;
  bool window_press_held_[3] = {false, false, false};  ///< by MouseButton: a client-pixel press given to the game
  bool full_screen_ = false;
  bool menu_bar_visible_ = true;
  bool top_bar_visible_ = false;
  std::vector<MenuItem> menu_bar_;
  std::vector<MenuItem> popup_items_;
  /// The menu bar's height, as the real window's.
  static constexpr int kMenuBarHeight = 20;
  int popup_x_ = 0;
  int popup_y_ = 0;
  bool popup_open_ = false;
  int popups_shown_ = 0;
  bool menu_press_held_[3] = {false, false, false};  ///< by MouseButton: a press that closed the menu
  std::vector<std::string> errors_;
  Dialog* dialog_ = nullptr;
  std::vector<std::string> dialog_errors_;
  std::vector<bool> answered_;  ///< answers already taken by a message box
  HeadlessSoundDevice sound_;
  HeadlessSpeech speech_{[this] { return now_; }};
  std::string clipboard_;
  struct Point {
    int x, y;
  };
  std::vector<Point> pending_warps_;
  int cursor_ = 0;
  ToolTip tool_tip_;
};

}  // namespace tallow
