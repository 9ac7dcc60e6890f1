// The headless platform with a dialog on show: the `dialog` lines reach it
// in Shift-JIS, game input waits, and lines nobody takes are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "screens/dialog.h"

namespace tallow {
namespace {

// Notes each call as text; refuses the control "locked".
class NotingDialog final : public Dialog {
 public:
  // Every accepted call in order, as readable text.
  std::vector<std::string> calls;

  std::string_view Name() const override { return "noting"; }
  bool Click(std::string_view c) override { return Note("click " + std::string(c), c); }
  bool Select(std::string_view c, int row) override { return Note("select " + std::string(c) + " " + std::to_string(row), c); }
  bool Activate(std::string_view c, int row) override {
    return Note("activate " + std::string(c) + " " + std::to_string(row), c);
  }
  bool Type(std::string_view c, std::string_view sjis) override { return Note("type " + std::string(c) + "=" + std::string(sjis), c); }
  bool Set(std::string_view c, std::string_view v) override { return Note("set " + std::string(c) + "=" + std::string(v), c); }
  // Key passes an empty control name, so a key press is never refused.
  bool Key(DialogKey key) override { return Note("key " + std::to_string(static_cast<int>(key)), ""); }
  std::vector<DialogControl> Describe() const override { return {}; }

 private:
  // The refusal check comes before recording, so a refused call leaves no entry in calls.
  bool Note(std::string call, std::string_view control) {
    if (control == "locked") return false;
    calls.push_back(std::move(call));
    return true;
  }
};

// Notes which game events arrived.
class NotingSink final : public WindowEvents {
 public:
  std::vector<std::string> events;
  void PBMouseMove(int, int) override { events.push_back("move"); }
  void PBMouseDown(MouseButton, int, int) override { events.push_back("down"); }
  void PBMouseUp(MouseButton, int, int) override { events.push_back("up"); }
  void FormMouseWheel(int) override { events.push_back("wheel"); }
  void FormKeyDown(Key) override { events.push_back("keydown"); }
  void FormKeyUp(Key) override { events.push_back("keyup"); }
  void FormKeyPress(char) override { events.push_back("char"); }
  // Timer, paint, resize, menu and activation are ignored, so events holds only input and close.
  void Timer1Timer() override {}
  void PBPaint() override {}
  void CloseRequested() override { events.push_back("close"); }
  void FormResize() override {}
  void MenuClick(int) override {}
  void FormActivate(bool) override {}
};

// A parse failure shows as a test failure with the parser's message, but a config is still
// returned so the test can carry on.
HeadlessConfig Script(const char* text) {
  HeadlessConfig config;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, config.input, error)) << error;
  return config;
}

TEST(HeadlessDialog, DialogLinesReachTheDialogInShiftJis) {
  HeadlessPlatform platform(Script(
      "0 dialog click action\n"
      "0 dialog select slots 3\n"
      "0 dialog activate slots 4\n"
      "0 dialog type comment あい\n"
      "0 dialog set page 2\n"
      "0 dialog key Up\n"));
  NotingDialog dialog;
  platform.ShowDialog(&dialog);
  // All six lines are due at time 0, so one pass delivers them in script order.
  platform.ProcessMessages();
  // The typed text, written as UTF-8 in the script, arrives converted to Shift-JIS bytes; "key Up"
  // shows as DialogKey's integer value 2.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"click action", "select slots 3", "activate slots 4",
                                                    "type comment=\x82\xA0\x82\xA2", "set page=2", "key 2"}));
  EXPECT_TRUE(platform.dialog_errors().empty());
}

TEST(HeadlessDialog, LinesWithoutADialogOrRefusedAreReportedWithTheirLine) {
  HeadlessPlatform platform(Script(
      "0 dialog click close\n"
      "100 dialog click locked\n"
      "100 dialog click close\n"));
  NotingDialog dialog;
  platform.ProcessMessages();
  platform.ShowDialog(&dialog);
  platform.Sleep(100);
  platform.ProcessMessages();
  ASSERT_EQ(platform.dialog_errors().size(), 2u);
  // Each error names the script line and the line's own text, so a failing script points to the
  // exact step.
  EXPECT_EQ(platform.dialog_errors()[0], "input line 1: dialog click close: no dialog is shown");
  EXPECT_NE(platform.dialog_errors()[1].find("input line 2: dialog click locked: the dialog refuses it"),
            std::string::npos)
      << platform.dialog_errors()[1];
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"click close"});
}

TEST(HeadlessDialog, GameInputWaitsWhileADialogIsShownButReleasesAndCloseGetThrough) {
  const char* script =
      "0 move 1 2\n0 click 1 2\n0 wheel 120\n0 key Return\n0 char a\n0 keyup Return\n0 close\n"
      "100 click 1 2\n";
  HeadlessPlatform platform(Script(script));
  NotingSink sink;
  NotingDialog dialog;
  platform.SetEventSink(&sink);
  platform.ShowDialog(&dialog);
  platform.ProcessMessages();
  // While the dialog is shown, only the key release and close reach the game; the move, click,
  // wheel, key press and char do not.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"keyup", "close"}));

  platform.ShowDialog(nullptr);
  platform.Sleep(100);
  platform.ProcessMessages();
  // After the dialog is hidden, the time-0 events do not come back; only the later click arrives,
  // as a down followed by an up.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"keyup", "close", "down", "up"}));
}

}  // namespace
}  // namespace tallow
