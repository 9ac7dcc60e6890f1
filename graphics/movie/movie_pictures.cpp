// A movie file's pictures through FFmpeg, each scaled into the 800 x 600
// stage with its aspect kept and black bars around it.
#include "graphics/movie/movie_pictures.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/movie/movie_stream.h"
#include "graphics/picture_budget.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace tallow {
namespace {

constexpr int64_t kDefaultFrameIntervalMs = 40;

struct ScaleFreer {
  void operator()(SwsContext* ctx) const { sws_freeContext(ctx); }
};

bool SideAllowed(int side) { return side >= 1 && side <= kMaxPictureSide; }

std::string RefusedSize(int width, int height) {
  return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is refused";
}

// The displayed width of a picture: its stored width times its pixel aspect.
int DisplayWidth(int width, AVRational pixel_aspect) {
  // A pixel aspect with a non-positive part counts as square.
  if (pixel_aspect.num <= 0 || pixel_aspect.den <= 0) return width;
  const int64_t shown = int64_t{width} * pixel_aspect.num / pixel_aspect.den;
  // The cap keeps an extreme pixel aspect from overflowing int; MovieFrameRect shrinks the width
  // into the stage anyway. A width of 720 at aspect 32/27 shows as 853.
  return static_cast<int>(std::clamp<int64_t>(shown, 1, int64_t{kMaxPictureSide} * 4));
}

}  // namespace

Rect MovieFrameRect(int width, int height) {
  if (width < 1 || height < 1) return Rect{};
  int w = kScreenWidth;
  // Fits the width first. 853 x 480 gives h = 800 x 480 / 853 = 450, so the rect is (0, 75)-(800,
  // 525). 640 x 720 gives h = 900, which is too tall, so h = 600 and w = 533, centred at left 133.
  int h = static_cast<int>(int64_t{kScreenWidth} * height / width);
  if (h > kScreenHeight) {
    h = kScreenHeight;
    w = static_cast<int>(int64_t{kScreenHeight} * width / height);
  }
  // A very flat or very tall picture would round one side to 0; 10000 x 1 gives h = 0 before this.
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int left = (kScreenWidth - w) / 2;
  const int top = (kScreenHeight - h) / 2;
  return Rect{left, top, left + w, top + h};
}

struct MoviePictures::State {
  std::unique_ptr<MovieStream> stream;
  AVRational time_base{1, 1000};
  int64_t start_pts = 0;
  int64_t interval_ms = kDefaultFrameIntervalMs;
  int64_t last_ms = -1;
  bool refused = false;  ///< a picture of a refused size ended the pictures
  std::unique_ptr<SwsContext, ScaleFreer> scaler;

  // Scales the decoded frame into the stage.
  bool Convert(std::span<uint8_t, kMovieStageBytes> stage, std::string& error);
};

bool MoviePictures::State::Convert(std::span<uint8_t, kMovieStageBytes> stage, std::string& error) {
  const AVFrame& f = stream->frame();
  if (!SideAllowed(f.width) || !SideAllowed(f.height)) {
    error = RefusedSize(f.width, f.height);
    return false;
  }
  const Rect place = MovieFrameRect(DisplayWidth(f.width, f.sample_aspect_ratio), f.height);
  // sws_getCachedContext reuses the scaler while the sizes and format stay the same and replaces
  // it otherwise. Releasing the scaler first hands its ownership to the call, and reset takes the
  // result, null included.
  scaler.reset(sws_getCachedContext(scaler.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format),
                                    place.Width(), place.Height(), AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr));
  if (!scaler) {
    error = "the picture format cannot be converted";
    return false;
  }
  // The bars: black, even when the previous picture sat elsewhere.
  std::memset(stage.data(), 0, stage.size());
  constexpr size_t kStride = size_t{kScreenWidth} * 3;
  // The scaler writes straight into the stage at the rect's top-left corner. A full stage row is
  // the stride, so the picture lands inside the bars.
  uint8_t* planes[4] = {stage.data() + kStride * place.top + static_cast<size_t>(place.left) * 3, nullptr, nullptr,
                        nullptr};
  int strides[4] = {static_cast<int>(kStride), 0, 0, 0};
  sws_scale(scaler.get(), f.data, f.linesize, 0, f.height, planes, strides);
  return true;
}

MoviePictures::MoviePictures(std::unique_ptr<State> state) : state_(std::move(state)) {}
MoviePictures::~MoviePictures() = default;

std::unique_ptr<MoviePictures> MoviePictures::Open(const std::string& path, std::string& error) {
  auto state = std::make_unique<State>();
  bool missing = false;
  state->stream = MovieStream::Open(path, AVMEDIA_TYPE_VIDEO, missing, error);
  if (!state->stream) {
    if (missing) error = "no picture stream";
    return nullptr;
  }
  const AVCodecContext& codec = state->stream->codec();
  if (!SideAllowed(codec.width) || !SideAllowed(codec.height)) {
    error = RefusedSize(codec.width, codec.height);
    return nullptr;
  }
  const AVStream& stream = state->stream->stream();
  // The default base of 1/1000 reads timestamps as milliseconds when the stream gives no usable
  // base.
  if (stream.time_base.num > 0 && stream.time_base.den > 0) state->time_base = stream.time_base;
  if (stream.start_time != AV_NOPTS_VALUE) state->start_pts = stream.start_time;
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  if (rate.num > 0 && rate.den > 0) {
    // 30000/1001 frames a second gives 1000 x 1001 / 30000 = 33 ms.
    state->interval_ms = std::clamp<int64_t>(int64_t{1000} * rate.den / rate.num, 1, 10000);
  }
  return std::unique_ptr<MoviePictures>(new MoviePictures(std::move(state)));
}

bool MoviePictures::Next(std::span<uint8_t, kMovieStageBytes> stage, int64_t& time_ms, std::string& error) {
  error.clear();
  State& s = *state_;
  // Once a picture has been refused, the stream is not read again.
  if (s.refused || s.stream->Receive(error) <= 0) return false;
  AVFrame& frame = s.stream->frame();
  // A picture without a timestamp follows the previous one by the interval; the first one gets 0.
  int64_t ms = s.last_ms < 0 ? 0 : s.last_ms + s.interval_ms;
  const int64_t pts = frame.best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) ms = av_rescale_q(pts - s.start_pts, s.time_base, AVRational{1, 1000});
  // Keeps times rising: a timestamp of 120 after a picture at 160 becomes 160.
  ms = std::max<int64_t>(ms, std::max<int64_t>(s.last_ms, 0));
  const bool converted = s.Convert(stage, error);
  // The frame is released on both outcomes, so the stream can receive into it again.
  av_frame_unref(&frame);
  if (!converted) {
    // A refused picture ends the pictures: what follows would be refused too.
    s.refused = true;
    return false;
  }
  s.last_ms = ms;
  time_ms = ms;
  return true;
}

// The stream's declared size, not the rect the picture is scaled to.
int MoviePictures::Width() const { return state_->stream->codec().width; }
int MoviePictures::Height() const { return state_->stream->codec().height; }
int64_t MoviePictures::FrameIntervalMs() const { return state_->interval_ms; }

}  // namespace tallow
