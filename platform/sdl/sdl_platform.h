// The window platform: an SDL2 window whose client area is a Dear ImGui menu
// bar above the 800 x 600 picture, drawn with SDL's software renderer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/platform.h"
#include "platform/tool_tip.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_input_trace.h"
#include "platform/sdl/sdl_menu_font.h"
#include "platform/sdl/sdl_name_entry_dialog.h"
#include "platform/sdl/sdl_save_load_dialog.h"
#include "platform/sdl/sdl_settings_dialog.h"
#include "platform/sdl/sdl_question_dialog.h"
#include "platform/sdl/sdl_slot_name_dialog.h"
#include "platform/sdl/speechd_client.h"
#include "platform/speech_dispatcher.h"
#include "platform/window_picture.h"
#include "screens/dialog.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImDrawData;

namespace tallow {

class SdlPlatform final : public Platform {
  struct CreateKey {
    explicit CreateKey() = default;
  };

 public:
  /// Menu font size and the padding above and below it: the menu bar is
  /// 20 pixels high. The full-screen top bar is 21 pixels high.
  static constexpr int kMenuFontPixels = 16;
  static constexpr int kMenuPaddingY = 2;
  static constexpr int kTopBarHeight = 21;

  /// Opens the window (caption "起動中", menu bar plus 800 x 600, black) with
  /// its renderer and ImGui. Returns nullptr and sets *error (when given)
  /// when there is no display or no renderer. The software renderer is used
  /// unless the environment names one in SDL_RENDER_DRIVER. With `run_for`
  /// the host asks to end (HostQuit) that many ms after the window opened.
  static std::unique_ptr<SdlPlatform> Create(std::string* error, std::optional<uint32_t> run_for = {});
  /// Only Create makes one.
  explicit SdlPlatform(CreateKey) {}
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  bool WaitForEvent(uint32_t ms) override;
  /// The timer's next tick that the engine does not report quiet, or now
  /// while a picture or menu frame waits to be shown or a menu click to be
  /// dispatched; or the time a tool tip asked for falls due.
  uint32_t NextDueTick() override;

  void SetEventSink(WindowEvents* sink) override;
  void ProcessMessages() override;
  /// True once a quit signal (SIGTERM, SIGINT, SIGHUP) arrived or the run
  /// time given to Create is over.
  bool HostQuit() override;

  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override;
  void FillWindow(Rect area, uint32_t rgb) override;
  void ReadWindow(Surface& out) override;

  void SetCaption(std::string_view caption) override;
  void DesktopSize(int& width, int& height) override;
  WindowGeometry GetWindowGeometry() override;
  void SetWindowGeometry(const WindowGeometry& geometry) override;
  bool OnConnectedDisplay(const WindowGeometry& geometry) override;
  void SetBorderless(bool borderless) override;
  void SetResizable(bool resizable) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  /// Smooth: linear filtering; sharp: nearest, at whole-number factors where they fit.
  void SetScaleFilter(ScaleFilter filter) override;

  void SetMenuBar(const std::vector<MenuItem>& items) override;
  void SetMenuBarVisible(bool visible) override;
  void SetTopBar(const std::vector<MenuItem>& buttons, bool visible) override;
  /// Opens the menu at the picture point from the next frame on.
  void ShowPopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
  void ClosePopupMenu() override;
  bool PopupMenuIsOpen() override { return popup_requested_ || popup_shown_; }
  /// Any ImGui popup: the pop-up menu, an open list of the menu bar, a modal.
  bool MenuLoopActive() override { return popup_requested_ || menu_popup_open_; }

  /// Always a modal ImGui window in the game's window (see RunMessageWindow).
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                            MessageKind kind) override;
  /// Draws the dialog as an ImGui modal window over the picture from the
  /// next frame on; presses then go to it, not to the game.
  void ShowDialog(Dialog* dialog) override;

  /// Moves the pointer onto the picture point, past the menu bar and letterbox.
  void WarpMouse(int x, int y) override;
  /// The arrow for 0, the desktop's hand for the game's numbered cursors.
  void SetMouseCursor(int cursor) override;
  /// An ImGui tooltip at the pointer, from the first frame once it is due.
  void SetToolTip(std::string_view text) override;

  /// The SDL sound device; the engine opens it.
  SoundDevice* Sound() override { return &sound_; }
  bool OpenAddress(std::string_view address) override;
  /// The desktop's clipboard through SDL.
  void SetClipboardText(std::string_view utf8) override;
  std::string ClipboardText() override;
  /// speech-dispatcher, connected when self-voicing first speaks.
  SpeechOutput* Speech() override { return &speech_; }

  bool IsOpticalDrive(const std::string& path) override;

 private:
  bool Open(std::string* error);
  bool OpenWindow(std::string* error);
  void CloseAll();

  // Events (sdl_events.cpp).
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleMouseMotion(int x, int y);
  void HandleMouseButton(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  /// True when the point belongs to the menu bar, the top bar or an open menu.
  bool UiOwnsPoint(int x, int y) const;
  /// Counts (Timer1Skip) the due ticks the engine reports quiet, so that
  /// the timer sleeps through them and still keeps its count.
  void SkipQuietTicks();
  /// Skips the quiet ticks, then fires Timer1 once when a tick is due.
  void FireTimerWhenDue();

  // Drawing (sdl_render.cpp).
  /// Where the picture sits in the window now.
  PictureArea CurrentPictureArea() const;
  int MenuBarHeight() const;
  /// Uploads the changed picture, builds an ImGui frame when one is due and
  /// presents it when its drawing changed. Menu clicks wait in
  /// pending_clicks_ for DispatchClicks.
  void RenderIfNeeded();
  void DispatchClicks();
  /// Draws the tool tip when it is due and nothing else is on top.
  void DrawToolTip();
  void UploadPicture(const Rect& changed);
  void BuildFrame(std::vector<int>& clicks);
  /// Draws the picture and `draw_data` over the whole window and shows it.
  void Present(ImDrawData* draw_data);
  /// Shows only the rectangle `part` of the picture, when the renderer and
  /// the window allow it. Returns false when a full present is needed.
  bool PresentPicturePart(const Rect& part);

  // Menus (sdl_menus.cpp).
  void DrawMenuBar(std::vector<int>& clicks);
  void DrawTopBar(const PictureArea& area, std::vector<int>& clicks);
  /// Opens, draws and closes the pop-up menu of ShowPopupMenu.
  void DrawPopupMenu(std::vector<int>& clicks);
  void RebuildFontIfNeeded();

  // Message boxes (sdl_message_box.cpp).
  struct MessageBoxState;
  /// Shows the message as a modal ImGui window in the game's window and runs
  /// its own event loop (the 55 ms timer keeps firing) until it is answered.
  /// Returns the index of the chosen button.
  int RunMessageWindow(MessageBoxState& box);
  void DrawMessageWindow(MessageBoxState& box);
  /// How long the message box's loop waits for input before it looks at
  /// the timer and the frames again.
  uint32_t MessageWindowWaitMs();

  // Dialogs (sdl_dialogs.cpp).
  /// Draws the dialog on show, with a message box nested over it.
  void DrawDialog();
  /// Keeps an SDL key press (SDL_Keycode) that the dialog acts on for its next frame.
  void QueueDialogKey(int sdl_key);

  // Window modes (sdl_window_modes.cpp).
  /// Changes the window's height by `delta` (the menu bar coming or going)
  /// unless it is in full screen or maximised.
  void GrowWindowHeight(int delta);
  /// Leaves SDL's full screen after the window manager took it away.
  void DropFullScreen();
  /// Alt+Enter; true when the key press was that shortcut.
  bool HandleFullScreenKey(const SDL_Event& event);
  /// The window manager moved or sized the window: its place out of
  /// maximised and full screen is kept, and a place set just before that
  /// landed elsewhere is set again.
  void WindowMoved(int left, int top);
  void WindowResized(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_texture_ = nullptr;
  SDL_Texture* font_texture_ = nullptr;
  bool imgui_ready_ = false;
  bool software_renderer_ = false;
  bool sdl_video_ready_ = false;

  WindowEvents* sink_ = nullptr;
  SdlSoundDevice sound_;
  SpeechDispatcherOutput speech_{MakeSpeechdClient()};
  std::vector<pid_t> openers_;  ///< desktop openers started by OpenAddress, not yet reaped
  WindowPicture picture_;

  std::vector<MenuItem> menu_bar_;
  std::vector<MenuItem> top_bar_;
  bool menu_bar_visible_ = true;
  bool top_bar_visible_ = false;
  MenuFont menu_font_;

  bool full_screen_ = false;
  // The window's place and size when neither maximised nor full screen.
  WindowGeometry normal_place_;
  // A place just set, until the window manager has had time to report it.
  struct WantedPlace {
    int left = 0;
    int top = 0;
    uint32_t until = 0;  ///< SDL_GetTicks() after which the check lapses
  };
  std::optional<WantedPlace> wanted_place_;
  static constexpr uint32_t kPlaceSettleMs = 1000;
  ScaleFilter scale_filter_ = ScaleFilter::Smooth;

  // Mouse buttons pressed over the picture: their release goes to the game
  // wherever it happens. Index by MouseButton.
  bool game_button_down_[3] = {false, false, false};
  bool menu_popup_open_ = false;
  // The pop-up menu the engine asked for: its items, its picture point,
  // whether it waits to open, whether ImGui shows it and whether the engine
  // asked to close it.
  std::vector<MenuItem> popup_items_;
  int popup_x_ = 0;
  int popup_y_ = 0;
  bool popup_requested_ = false;
  bool popup_shown_ = false;
  bool popup_close_ = false;
  // Escape was pressed over an open menu: every menu closes next frame.
  bool close_menus_ = false;

  uint32_t last_tick_ = 0;
  // The last WaitForEvent timed out: no event was waiting when it returned.
  bool queue_seen_empty_ = false;
  bool in_timer_ = false;
  bool in_render_ = false;
  // Something outside ImGui changed the window (resize, expose, picture).
  bool needs_present_ = true;
  // ImGui frames still to build after input so that hover and open menus
  // settle; each is presented only when its drawing differs.
  int ui_frames_ = 2;
  uint64_t presented_hash_ = 0;
  // Picture changes uploaded but not yet shown.
  Rect unpresented_;
  void TraceFrame();
  int frames_presented_ = 0;
  static constexpr int kTracedFrames = 8;
  std::vector<int> pending_clicks_;
  ToolTip tool_tip_;
  // The tip asked for is not yet due: a frame is wanted when it is.
  bool tool_tip_waits_ = false;
  // The message box on show in the game's window, if any.
  MessageBoxState* message_box_ = nullptr;
  // The dialog on show, if any; the engine owns it.
  Dialog* dialog_ = nullptr;
  // Its first frame is still to come (ImGui hides a popup on the frame it opens).
  bool dialog_appearing_ = false;
  // The last frame built showed the dialog.
  bool dialog_visible_ = false;
  // Keys pressed for the dialog since its last frame. Taken from SDL's key
  // events rather than ImGui's key state, which misses a press released
  // before the next frame.
  std::vector<DialogKey> dialog_keys_;
  SaveLoadDialogView save_load_view_;
  SettingsDialogView settings_view_;
  NameEntryDialogView name_entry_view_;
  // The input method's text being composed (UTF-8), empty when none.
  std::string ime_composition_;
  SlotNameDialogView slot_name_view_;
  QuestionDialogView question_view_;
  bool trace_startup_ = false;
  std::optional<uint32_t> run_for_;  ///< ms from run_start_ to the end of the run
  uint32_t run_start_ = 0;
  InputTrace input_trace_;  ///< TALLOW_TRACE_INPUT: left click to changed picture
  SdlCursors cursors_;
};

}  // namespace tallow
