// The help page's text and its showing.
#include "engine/key_help.h"

#include "engine/tform1.h"

namespace tallow {

namespace {

constexpr std::string_view kHelpCaption = "操作方法";

// Kept in step with the input routing and the function-key table; the
// README's key list says the same.
constexpr std::string_view kHelpText =
    "マウス\n"
    "  左クリック … 文章を進める／選択肢を選ぶ\n"
    "  右クリック … 設定の「右クリック割り当て」（初期値はメニュー）\n"
    "  ホイール … 前のページを見る、またはバックログ（設定で選ぶ）\n"
    "\n"
    "キー\n"
    "  Enter / Z … 左クリックと同じ　　X / Tab … 右クリックと同じ\n"
    "  Ctrl（押している間） … スキップ　　Shift / Space … オート 入／切\n"
    "  （設定で Ctrl と Shift を入れ替えられます）\n"
    "  ↑ ↓ … 選択肢を選ぶ　　← … 前のページを見る（→ で次へ）\n"
    "  Backspace … バックログを開く／閉じる\n"
    "  W … ウィンドウ消去　　V … 直前の音声を再生\n"
    "  Shift+V … 読み上げ 入／切　　Shift+C … 本文をコピー\n"
    "  S … セーブ　　L … ロード　　Q … クイックセーブ　　C … 設定\n"
    "  Esc … メニューを閉じる　　Alt+Enter … フルスクリーン 入／切\n"
    "  F1 … 設定　　F2 … ロード　　F3 … 資料\n"
    "  F4 … バックログ　　F5 … スキップ　　F6 … オートを遅く\n"
    "  F7 … オート　　F8 … オートを速く　　F9 … クイックロード\n"
    "  F10 … ウィンドウ消去　　F11 … 音声を再生　　F12 … クイックセーブ\n"
    "\n"
    "クイックボタン（メッセージウィンドウの右、上から）\n"
    "  ウィンドウ消去／クイックセーブ／クイックロード／音声再生／\n"
    "  オート／スキップ／バックログ";

}  // namespace

std::string_view KeyHelpText() { return kHelpText; }

void ShowKeyHelp(TForm1& form) {
  InterpreterState& st = form.interpreter.state;
  const bool was_running = st.ScriptRunning;
  st.ScriptRunning = false;
  form.ShowMessageBox(kHelpText, kHelpCaption, MessageKind::Info);
  form.frame_loop.PBPaint();
  st.ScriptRunning = was_running;
}

}  // namespace tallow
