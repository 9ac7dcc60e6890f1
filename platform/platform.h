// The one interface between the engine and the machine it runs on: clock,
// event pump, window picture, window modes, menus and message boxes.
// SdlPlatform is the real one; HeadlessPlatform runs on a virtual clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/frame_clock.h"
#include "graphics/surface.h"
#include "text/input.h"
#include "platform/letterbox.h"
#include "platform/menu.h"
#include "platform/speech.h"
#include "platform/tick_timer.h"
#include "audio/sound_device.h"

namespace tallow {

class Dialog;

/// The engine's handlers for what the window reports. The platform calls them
/// from ProcessMessages, on the engine's thread, one at a time.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;

  /// Mouse events over the 800 x 600 picture, in picture coordinates.
  virtual void PBMouseMove(int x, int y) = 0;
  virtual void PBMouseDown(MouseButton button, int x, int y) = 0;
  virtual void PBMouseUp(MouseButton button, int x, int y) = 0;
  /// Wheel turned; delta is positive away from the user, 120 a notch.
  virtual void FormMouseWheel(int delta) = 0;
  virtual void FormKeyDown(Key key) = 0;
  virtual void FormKeyUp(Key key) = 0;
  /// A typed character (Shift-JIS byte or one of the kChar* control codes).
  virtual void FormKeyPress(char ch) = 0;
  /// The 55 ms timer fired.
  virtual void Timer1Timer() = 0;
  /// Which of the coming ticks would do nothing but count themselves (see
  /// QuietTicks), from the engine's state now. The platform lets the timer
  /// sleep through them and reports them with Timer1Skip. Default: none.
  virtual QuietTicks Timer1Quiet() { return {}; }
  /// `ticks` ticks that Timer1Quiet declared quiet fell due: count them as
  /// Timer1Timer would have. Called instead of Timer1Timer for those ticks.
  virtual void Timer1Skip(uint32_t /*ticks*/) {}
  /// The window's picture must be drawn again from the engine's surfaces.
  virtual void PBPaint() = 0;
  /// The user asked to close the window (close box, window manager). The
  /// engine asks its question and closes itself when the close is granted.
  virtual void CloseRequested() = 0;
  /// Full screen was taken away from the window by the desktop (the window
  /// was minimised or another program took the display); only reported
  /// while in full screen. Resizing a window reports nothing: the picture
  /// is scaled to any size.
  virtual void FormResize() = 0;
  /// The player pressed Alt+Enter: full screen on or off.
  virtual void FullScreenKey() {}
  /// A menu item or top-bar button was chosen.
  virtual void MenuClick(int id) = 0;
  /// The window became active (focused) or inactive.
  virtual void FormActivate(bool active) = 0;
};

/// Buttons and icon of a message box.
enum class MessageKind {
  Error,     ///< stop icon, OK
  Info,      ///< information icon, OK
  OkCancel,  ///< question, OK and Cancel
  YesNo,     ///< question, Yes and No
};

enum class MessageAnswer { Ok, Cancel, Yes, No };

/// Window geometry in desktop pixels: the place and size of the window's
/// client area when it is not maximised, and whether it is.
struct WindowGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
};

/// The clock, the event pump and CopyToWindow also serve the presentation
/// loops of graphics and text, which see only FrameClock / PictureOutput.
class Platform : public FrameClock {
 public:

  // --- Clock -------------------------------------------------------------

  /// Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  uint32_t TickCount() override = 0;
  /// Blocks the engine's thread for `ms` milliseconds. Events are not
  /// dispatched meanwhile; they wait for the next ProcessMessages.
  void Sleep(uint32_t ms) override = 0;
  /// Blocks like Sleep, but returns as soon as a window event is waiting
  /// (nothing is dispatched). Returns true when it returned for an event,
  /// false when the time ran out. The default sleeps the whole time.
  virtual bool WaitForEvent(uint32_t ms) {
    Sleep(ms);
    return false;
  }

  /// The tick count at which the platform next has work of its own for the
  /// engine without outside input: the 55 ms timer's next tick, a picture
  /// still to show, and (headless) the next scripted input, screenshot or
  /// the end of the run. The frame loop sleeps through its idle passes up to
  /// it. The default is now: no pass is slept through.
  virtual uint32_t NextDueTick() { return TickCount(); }

  // --- Events ------------------------------------------------------------

  /// Sets who receives window events; nullptr stops delivery.
  virtual void SetEventSink(WindowEvents* sink) = 0;
  /// Dispatches every pending input event to the sink, fires Timer1 when it
  /// is due and shows the window picture when it changed. Never blocks.
  void ProcessMessages() override = 0;
  /// True once the host wants the application loop to end without asking
  /// (the run time of --run-for is over, a quit signal arrived). The engine
  /// then shuts down at once.
  bool HostQuit() override = 0;

  // --- The window picture -------------------------------------------------

  /// Copies the rectangle `src` of `picture` to the window's picture at
  /// (dst_x, dst_y), clipped to 800 x 600. It is shown at the next
  /// ProcessMessages; only the changed area is sent to the display.
  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override = 0;
  /// Fills the rectangle of the window's picture with a colour (0xRRGGBB).
  virtual void FillWindow(Rect area, uint32_t rgb) = 0;
  /// How many CopyToWindow and FillWindow calls the window's picture has
  /// taken (wrapping): unchanged, what was drawn last is still shown.
  virtual uint32_t WindowWrites() const { return window_writes_; }
  /// Copies the window's 800 x 600 picture into `out` (resized to fit).
  virtual void ReadWindow(Surface& out) = 0;

  // --- Window and display modes -------------------------------------------

  /// Sets the window caption (UTF-8).
  virtual void SetCaption(std::string_view caption) = 0;
  /// Size of the desktop the window lives on.
  virtual void DesktopSize(int& width, int& height) = 0;
  /// The window's place and size (the ones it returns to while maximised).
  virtual WindowGeometry GetWindowGeometry() = 0;
  /// Moves and sizes the window, then maximises it when `geometry` says so;
  /// nothing while it is full screen.
  virtual void SetWindowGeometry(const WindowGeometry& geometry) = 0;
  /// Whether a window at `geometry` would show its title area on one of the
  /// displays connected now.
  virtual bool OnConnectedDisplay(const WindowGeometry& geometry) = 0;
  /// Removes (true) or restores (false) the window border.
  virtual void SetBorderless(bool borderless) = 0;
  /// Lets the user resize and maximise the window (the sizeable border).
  virtual void SetResizable(bool resizable) = 0;
  /// Shows the window full screen at the desktop's own resolution, the
  /// picture scaled into it with black bars; the display mode is never
  /// changed. Returns false, leaving the window as it was, when the desktop
  /// refuses.
  virtual bool EnterFullScreen() = 0;
  /// Returns the window to its size and place from before full screen.
  virtual void LeaveFullScreen() = 0;
  /// How the picture is scaled when the window or screen is larger or
  /// smaller than 800 x 600. The menus and dialogs keep their own pixels.
  virtual void SetScaleFilter(ScaleFilter /*filter*/) {}

  // --- Menus ---------------------------------------------------------------

  /// Replaces the main menu bar's items (enabled and visible states included).
  virtual void SetMenuBar(const std::vector<MenuItem>& items) = 0;
  /// Shows or hides the whole menu bar.
  virtual void SetMenuBarVisible(bool visible) = 0;
  /// The top bar shown in full screen (`Panel1`): its buttons, as menu items.
  virtual void SetTopBar(const std::vector<MenuItem>& buttons, bool visible) = 0;
  /// Opens a pop-up menu with its top-left at (x, y) in picture coordinates;
  /// a chosen item is reported through WindowEvents::MenuClick.
  virtual void ShowPopupMenu(const std::vector<MenuItem>& /*items*/, int /*x*/, int /*y*/) {}
  /// Closes the pop-up menu that is open, if any, without choosing an item.
  virtual void ClosePopupMenu() {}
  /// Whether the pop-up menu last shown is still open (the player may have
  /// closed it with a click outside or Escape, which the engine never sees).
  virtual bool PopupMenuIsOpen() { return false; }
  /// Whether a menu holds the window as a modal menu loop would: a pop-up
  /// menu, or a list of the menu bar opened. The engine's story waits meanwhile.
  virtual bool MenuLoopActive() { return false; }

  // --- Mouse -----------------------------------------------------------------

  /// Moves the mouse pointer to (x, y) in picture coordinates; the engine sees
  /// it as a mouse move at the next ProcessMessages.
  virtual void WarpMouse(int /*x*/, int /*y*/) {}
  /// Sets the mouse cursor: 0 the default one, others the game's numbered cursors.
  virtual void SetMouseCursor(int /*cursor*/) {}

  /// The tip for the control under the pointer that the engine draws into
  /// the picture (UTF-8; empty takes it away). It shows beside the pointer
  /// once the same text has been asked for ToolTip::kDelayMs, never over a
  /// dialog or an open menu. The default shows nothing.
  virtual void SetToolTip(std::string_view /*text*/) {}

  // --- Dialogs ---------------------------------------------------------------

  /// Shows a modal message box (texts UTF-8) and returns the answer.
  virtual MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                                    MessageKind kind) = 0;
  /// Shows `dialog` as a modal dialog over the game's picture; nullptr takes
  /// it away. The call returns at once: the player (or the scripted input)
  /// drives the dialog through its controls while the engine goes on with
  /// its passes. Meanwhile mouse and key presses do not reach the engine
  /// (key releases and close requests still do). The engine keeps the dialog
  /// alive until it shows another one or none. The default shows nothing.
  virtual void ShowDialog(Dialog* /*dialog*/) {}

  // --- Sound -----------------------------------------------------------------

  /// The sound output, owned by the platform and opened by the engine's sound
  /// start-up; nullptr when there is none (the game then runs silent).
  virtual SoundDevice* Sound() { return nullptr; }

  // --- Files -----------------------------------------------------------------

  /// Whether `path` lies on an optical (CD-ROM class) drive.
  virtual bool IsOpticalDrive(const std::string& path) = 0;

  // --- Desktop -----------------------------------------------------------------

  /// Hands a web or mail address (UTF-8, already checked by the caller) to
  /// the desktop, which opens it in its own program. Returns false when
  /// nothing could be started. The default opens nothing.
  virtual bool OpenAddress(std::string_view /*address*/) { return false; }
  /// Puts `utf8` on the desktop's clipboard. The default keeps nothing.
  virtual void SetClipboardText(std::string_view /*utf8*/) {}
  /// The clipboard's text (UTF-8); empty when it holds none.
  virtual std::string ClipboardText() { return {}; }

  // --- Speech --------------------------------------------------------------------

  /// The speech service of self-voicing, owned by the platform; nullptr when
  /// the platform has none.
  virtual SpeechOutput* Speech() { return nullptr; }

 protected:
  /// Counted by each implementation's CopyToWindow and FillWindow.
  uint32_t window_writes_ = 0;
};

}  // namespace tallow
