// The parts pictures, the shake and the special effects: presentation
// commands that work on the window itself rather than on the scene.
#include "engine/screen_effects.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/tform1.h"
#include "graphics/colour_key_draw.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_frames.h"
#include "graphics/scene_filter.h"
#include "graphics/screen_shake.h"
#include "resources/name_case.h"
#include "script/inline_tags.h"
#include "text/proportional_text.h"

namespace tallow {
namespace {

constexpr int kPartsPairVar = 15;         // S015: partsload loaded two pictures
constexpr size_t kDirectNameBytes = 32;
constexpr size_t kShakeScanBytes = 50;    // how far the shake looks for its commas
constexpr int kFlashCount = 7;
constexpr int kFlashPauseMs = 20;
constexpr int kJoltDistance = 20;
constexpr int kJoltPauseMs = 50;
constexpr int kSepiaFirstWeight = 48;
constexpr int kSepiaStep = 8;
constexpr int kSepiaPeriodMs = 20;
constexpr int kRateRight = 570;
constexpr int kRateTop = 12;
constexpr int kRatePixels = 32;
constexpr uint32_t kWhite = 0xFFFFFF;

// A loop that keeps the window's messages flowing inside a command: input
// meanwhile must not start anything of its own.
class BusyScope {
 public:
  // The count nests, so an effect run inside another raises it again. The destructor's check never
  // lets it drop below zero.
  explicit BusyScope(GateFlags& gates) : gates_(gates) { ++gates_.PresentationBusy; }
  ~BusyScope() {
    if (gates_.PresentationBusy > 0) --gates_.PresentationBusy;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  GateFlags& gates_;
};

// The text after the n-th comma (n >= 1) within the first `limit` bytes, or
// nothing when there are fewer commas.
std::optional<std::string_view> AfterComma(std::string_view text, int n, size_t limit = std::string_view::npos) {
  // Only the first min(size, limit) bytes are searched for commas, but the returned rest runs to
  // the end of the text. E.g. "3,40,60" with n = 2 gives "60".
  const size_t end = std::min(text.size(), limit);
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == ',' && --n == 0) return text.substr(i + 1);
  }
  return std::nullopt;
}

int NumberAfterComma(std::string_view text, int n, int fallback, size_t limit = std::string_view::npos) {
  const std::optional<std::string_view> rest = AfterComma(text, n, limit);
  // The fallback is used only when the comma itself is missing. A field that is present but empty
  // after its comma is still handed to ParseLeadingInt.
  return rest ? ParseLeadingInt(*rest) : fallback;
}

void FlashWindow(TForm1& form) {
  Platform& platform = form.platform;
  Surface& saved = form.surfaces.BlendSurface;
  // The window's current picture is kept in BlendSurface, overwriting what it held, so each white
  // fill can be undone. Seven rounds of 20 ms white and 20 ms picture last about 280 ms.
  platform.ReadWindow(saved);
  FramePacer pacer(platform);
  pacer.Start();
  for (int i = 0; i < kFlashCount; ++i) {
    platform.FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, kWhite);
    pacer.Wait(kFlashPauseMs);
    platform.CopyToWindow(saved, saved.Bounds(), 0, 0);
    pacer.Wait(kFlashPauseMs);
  }
}

void JoltWindow(TForm1& form) {
  Platform& platform = form.platform;
  WindowGeometry geometry = platform.GetWindowGeometry();
  const int top = geometry.top;
  FramePacer pacer(platform);
  pacer.Start();
  // c takes the values 20, 18, …, 2: ten moves of 50 ms each. Bit value 2 of c decides the
  // direction. For 20 (binary 10100) it is clear, so the window goes up first. For 18 (10010) it
  // is set, so it goes down. The moves alternate from there.
  for (int c = 20; c >= 2; c -= 2) {
    geometry.top = (c & 2) != 0 ? top + kJoltDistance : top - kJoltDistance;
    platform.SetWindowGeometry(geometry);
    pacer.Wait(kJoltPauseMs);
  }
  // The window returns to the exact top it started from, whatever the last step was.
  geometry.top = top;
  platform.SetWindowGeometry(geometry);
}

void ShowCompletionRate(TForm1& form) {
  const std::string text = std::to_string(CompletionPercent(form.vars.E));
  GlyphStyle style = form.glyphs.MessageStyle();
  style.size = FontSize::Pixels(kRatePixels);
  style.bold = false;
  GlyphSource& source = form.glyphs.source();
  const int width = MeasureProportionalText(source, text, style);
  Surface& work = form.surfaces.WorkSurface;
  form.platform.ReadWindow(work);
  // The number is right-aligned so that it ends at x = 570. E.g. "42" measuring 36 pixels starts
  // at 534.
  const DrawnText drawn = DrawProportionalText(source, text, style, kWhite, work, kRateRight - width, kRateTop);
  // Only the area the text covers is copied to the window, and nothing at all when no text was
  // drawn.
  if (!drawn.area.Empty()) form.platform.CopyToWindow(work, drawn.area, drawn.area.left, drawn.area.top);
}

}  // namespace

void LoadPartsPictures(TForm1& form, std::string_view argument) {
  const size_t comma = argument.find(',');
  // Without a comma, find gives npos and substr takes the whole argument as the name.
  LoadPicture(form.archives, argument.substr(0, comma), form.surfaces.PartsSurface);
  if (comma == std::string_view::npos) {
    form.vars.S[kPartsPairVar] = 0;
    return;
  }
  // BlendSurface is a full frame for the transitions: the picture goes into
  // it without changing its size.
  Surface second;
  // A second picture that fails to load leaves BlendSurface as it was, yet S015 is still set to 1
  // below.
  if (LoadPicture(form.archives, argument.substr(comma + 1), second)) CopyIntoFrame(second, form.surfaces.BlendSurface);
  form.vars.S[kPartsPairVar] = 1;
}

void DrawPartsPiece(TForm1& form, std::string_view argument) {
  std::string text(argument);
  std::replace(text.begin(), text.end(), '\t', ' ');
  UpperCaseNameInPlace(text);
  std::array<int32_t, 6> v{};
  std::string_view rest = text;
  // Each field is evaluated from the current rest. The loop stops at the last comma, so fields not
  // reached stay 0. E.g. "10,20,110,80" gives v = {10,20,110,80,0,0}, drawn at (0, 0).
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = EvaluateExpression(rest, form.expressions);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  Surface& work = form.surfaces.WorkSurface;
  form.platform.ReadWindow(work);
  const Rect piece{v[0], v[1], v[2], v[3]};
  const Rect drawn = DrawColourKeyed(work, form.surfaces.PartsSurface, piece, v[4], v[5], kPartsKeyColour);
  if (!drawn.Empty()) form.platform.CopyToWindow(work, drawn, drawn.left, drawn.top);
}

void ShowDirectPicture(TForm1& form, std::string_view argument) {
  Platform& platform = form.platform;
  InterpreterState& st = form.interpreter.state;
  // ScriptRunning stays clear for the whole wait and is set to true at the end, whatever it was
  // before.
  st.ScriptRunning = false;
  // The clock starts before the picture loads, so the load time counts toward ms.
  const uint32_t start = platform.TickCount();
  // Whether or not there is a comma, min caps the name at 32 bytes, because npos is larger than
  // any cap.
  const std::string_view name = argument.substr(0, std::min(argument.find(','), kDirectNameBytes));
  const int ms = NumberAfterComma(argument, 1, 0);
  const int x = NumberAfterComma(argument, 2, 0);
  const int y = NumberAfterComma(argument, 3, 0);
  Surface& parts = form.surfaces.PartsSurface;
  if (LoadPicture(form.archives, name, parts)) platform.CopyToWindow(parts, parts.Bounds(), x, y);
  platform.ProcessMessages();
  // A negative ms counts as 0: the loop then ends on its first check, after a single message pass.
  const uint32_t length = static_cast<uint32_t>(std::max(ms, 0));
  for (;;) {
    // Unsigned subtraction gives the right elapsed time even when TickCount wraps around.
    const uint32_t elapsed = platform.TickCount() - start;
    if (elapsed >= length || form.Closed() || platform.HostQuit()) break;
    // Short sleeps keep the window answering while the picture stays up.
    platform.Sleep(std::min<uint32_t>(length - elapsed, 10));
    platform.ProcessMessages();
  }
  st.ScriptRunning = true;
}

void ShakeScreen(TForm1& form, std::string_view argument) {
  const int type = ParseLeadingInt(argument);
  // Commas are looked for only within the first 50 bytes. E.g. "1,30,40" gives type 1, amplitude
  // 30, period 40. "1" alone gives 20 and 50.
  int amplitude = NumberAfterComma(argument, 1, 20, kShakeScanBytes);
  const int period = NumberAfterComma(argument, 2, 50, kShakeScanBytes);
  Platform& platform = form.platform;
  const Surface& screen = form.surfaces.ScreenSurface;
  BusyScope busy(form.gates);
  FramePacer pacer(platform);
  pacer.Start();
  while (amplitude > 0) {
    // Only type 2 gets random bits; every other type is passed 0.
    const uint32_t bits = type == 2 ? form.random.Next() : 0;
    const ShakeStep step = ShakeOffset(type, amplitude, bits);
    const ShiftedFrame frame = ShiftFrame(kScreenWidth, kScreenHeight, step.dx, step.dy);
    platform.CopyToWindow(screen, frame.source, frame.x, frame.y);
    for (const Rect& strip : frame.strips) {
      if (!strip.Empty()) platform.FillWindow(strip, 0);
    }
    // Wait's result is doubled. With a result of 1 every frame, an amplitude of 20 ends after ten
    // frames.
    amplitude -= 2 * pacer.Wait(period);
  }
  // The last step may have left black strips; drawing the unshifted screen covers them.
  platform.CopyToWindow(screen, screen.Bounds(), 0, 0);
}

void SpecialEffect(TForm1& form, char digit) {
  switch (digit) {
    case '0': {
      // Flash and jolt take the busy count here. The sepia case takes its own inside
      // SepiaFlashback, so it is not counted twice.
      BusyScope busy(form.gates);
      FlashWindow(form);
      break;
    }
    case '1': {
      BusyScope busy(form.gates);
      JoltWindow(form);
      break;
    }
    case '3':
    case '4':
      SepiaFlashback(form);
      break;
    case '6':
      ShowCompletionRate(form);
      break;
    default:
      break;
  }
}

void SepiaFlashback(TForm1& form) {
  BusyScope busy(form.gates);
  SurfaceSet& s = form.surfaces;
  // The sepia picture is made in ScreenSurface and copied back, so the scene and the screen both
  // hold it. PrevSurface is not touched and is where the fade starts.
  s.ScreenSurface = s.SceneSurface;
  ApplySceneFilter(s.ScreenSurface, kFilterSepia, 0);
  s.SceneSurface = s.ScreenSurface;
  // The window's backdrop shows the scene behind it, which has just changed.
  MessageWindow& window = form.message_window;
  window.InvalidateBackdrop();
  if (window.state.MessageWindowShown && window.WindowLayout()) {
    window.BuildWindowBackdrop();
    window.PasteWindowBackdrop();
  }
  Platform& platform = form.platform;
  Surface& blend = s.WorkSurface;
  FramePacer pacer(platform);
  pacer.Start();
  // w runs 48, 56, …, 248 when each wait returns 1: (256 − 48) / 8 = 26 frames. It stops before
  // full weight.
  for (int w = kSepiaFirstWeight; w < 256; w += kSepiaStep * pacer.Wait(kSepiaPeriodMs)) {
    CrossfadeFrame(s.ScreenSurface, s.PrevSurface, blend, w);
    platform.CopyToWindow(blend, blend.Bounds(), 0, 0);
  }
  // Since the loop never reaches weight 256, the full sepia screen is drawn here as the last
  // frame.
  platform.CopyToWindow(s.ScreenSurface, s.ScreenSurface.Bounds(), 0, 0);
}

int CompletionPercent(const BitArray<1024>& E) {
  struct Range {
    int first;
    int last;
  };
  static constexpr std::array<Range, 7> kRanges{{
      {1, 38}, {101, 131}, {201, 250}, {301, 337}, {401, 444}, {501, 521}, {601, 607},
  }};
  // The range lengths add up to the total: 38 + 31 + 50 + 37 + 44 + 21 + 7 = 228.
  constexpr int kTotal = 228;
  int seen = 0;
  for (const Range& r : kRanges) {
    for (int i = r.first; i <= r.last; ++i) seen += E.Test(i) ? 1 : 0;
  }
  // Integer division rounds down: 114 seen gives 50, 227 gives 99. Only all 228 give 100.
  return seen * 100 / kTotal;
}

}  // namespace tallow
