// Movie files through FFmpeg: pictures scaled into the 800 x 600 stage with
// their aspect kept, and the sound track as 16-bit PCM.
#include "graphics/movie_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/picture_budget.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace tallow {
namespace {

// The containers a movie may come in. Demuxers that name other files or
// addresses inside their data (playlists, concatenation lists, image
// sequences) are left out, so opening a movie reads that one file only.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,ogg,mpeg,mpegts,mpegvideo,m4v,h264,hevc,flv,asf";

// Damaged packets in a row after which a stream is given up.
constexpr int kMaxBadPacketsInRow = 64;

constexpr int64_t kDefaultFrameIntervalMs = 40;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct FormatCloser {
  void operator()(AVFormatContext* ctx) const { avformat_close_input(&ctx); }
};
struct CodecFreer {
  void operator()(AVCodecContext* ctx) const { avcodec_free_context(&ctx); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleFreer {
  void operator()(SwsContext* ctx) const { sws_freeContext(ctx); }
};
struct ResampleFreer {
  void operator()(SwrContext* ctx) const { swr_free(&ctx); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// Opens `path` as a plain file with the movie containers only.
FormatPtr OpenInput(const std::string& path, std::string& error) {
  // Damaged files are reported once by the caller, not line by line by FFmpeg.
  av_log_set_level(AV_LOG_FATAL);
  AVFormatContext* ctx = avformat_alloc_context();
  if (!ctx) {
    error = "out of memory";
    return nullptr;
  }
  ctx->format_whitelist = av_strdup(kContainers);
  ctx->protocol_whitelist = av_strdup("file");
  // "file:" keeps a name with a colon in it from being read as another protocol.
  const std::string url = "file:" + path;
  const int opened = avformat_open_input(&ctx, url.c_str(), nullptr, nullptr);
  if (opened < 0) {
    // avformat_open_input frees the context on failure.
    error = "cannot be opened as a movie: " + AvError(opened);
    return nullptr;
  }
  FormatPtr input(ctx);
  const int found = avformat_find_stream_info(ctx, nullptr);
  if (found < 0) {
    error = "no readable streams: " + AvError(found);
    return nullptr;
  }
  return input;
}

// Opens the decoder of the best stream of `type`; -1 in `index` when the
// file has none (error then says so).
CodecPtr OpenStreamDecoder(AVFormatContext* input, AVMediaType type, int& index, std::string& error) {
  const AVCodec* codec = nullptr;
  index = av_find_best_stream(input, type, -1, -1, &codec, 0);
  if (index < 0) {
    error = index == AVERROR_DECODER_NOT_FOUND ? "its codec cannot be decoded" : "no stream of that kind";
    if (index != AVERROR_DECODER_NOT_FOUND) index = -1;
    return nullptr;
  }
  CodecPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx) {
    error = "out of memory";
    return nullptr;
  }
  const int copied = avcodec_parameters_to_context(ctx.get(), input->streams[index]->codecpar);
  if (copied < 0) {
    error = "bad stream parameters: " + AvError(copied);
    return nullptr;
  }
  // The engine runs on one thread (and the sound device's); decoding stays on it.
  ctx->thread_count = 1;
  const int opened = avcodec_open2(ctx.get(), codec, nullptr);
  if (opened < 0) {
    error = "the decoder refuses the stream: " + AvError(opened);
    return nullptr;
  }
  return ctx;
}

bool SideAllowed(int side) { return side >= 1 && side <= kMaxPictureSide; }

// The displayed width of a picture: its stored width times its pixel aspect.
int DisplayWidth(int width, AVRational pixel_aspect) {
  if (pixel_aspect.num <= 0 || pixel_aspect.den <= 0) return width;
  const int64_t shown = int64_t{width} * pixel_aspect.num / pixel_aspect.den;
  return static_cast<int>(std::clamp<int64_t>(shown, 1, int64_t{kMaxPictureSide} * 4));
}

}  // namespace

Rect MovieFrameRect(int width, int height) {
  if (width < 1 || height < 1) return Rect{};
  int w = kScreenWidth;
  int h = static_cast<int>(int64_t{kScreenWidth} * height / width);
  if (h > kScreenHeight) {
    h = kScreenHeight;
    w = static_cast<int>(int64_t{kScreenHeight} * width / height);
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int left = (kScreenWidth - w) / 2;
  const int top = (kScreenHeight - h) / 2;
  return Rect{left, top, left + w, top + h};
}

// --- Pictures ----------------------------------------------------------------------

struct MovieDecoder::State {
  FormatPtr input;
  CodecPtr codec;
  int stream = -1;
  AVRational time_base{1, 1000};
  int64_t start_pts = 0;
  int64_t interval_ms = kDefaultFrameIntervalMs;
  int64_t last_ms = -1;
  bool flushing = false;
  bool ended = false;
  FramePtr frame{av_frame_alloc()};
  PacketPtr packet{av_packet_alloc()};
  std::unique_ptr<SwsContext, ScaleFreer> scaler;

  // Decodes until a picture is in `frame`: 1 a picture, 0 the end, -1 an
  // error (in `error`).
  int Receive(std::string& error);
  // Scales `frame` into the stage.
  bool Convert(Surface& out, std::string& error);
};

int MovieDecoder::State::Receive(std::string& error) {
  int bad_in_row = 0;
  while (!ended) {
    const int got = avcodec_receive_frame(codec.get(), frame.get());
    if (got == 0) return 1;
    if (got == AVERROR_EOF) break;
    if (got != AVERROR(EAGAIN)) {
      if (++bad_in_row > kMaxBadPacketsInRow) {
        error = "too many damaged pictures: " + AvError(got);
        ended = true;
        return -1;
      }
      continue;
    }
    if (flushing) break;
    const int read = av_read_frame(input.get(), packet.get());
    if (read < 0) {
      // End of file (or unreadable data): what the decoder holds comes out.
      flushing = true;
      avcodec_send_packet(codec.get(), nullptr);
      continue;
    }
    if (packet->stream_index != stream) {
      av_packet_unref(packet.get());
      continue;
    }
    const int sent = avcodec_send_packet(codec.get(), packet.get());
    av_packet_unref(packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      if (++bad_in_row > kMaxBadPacketsInRow) {
        error = "too many damaged packets: " + AvError(sent);
        ended = true;
        return -1;
      }
    } else {
      bad_in_row = 0;
    }
  }
  ended = true;
  return 0;
}

bool MovieDecoder::State::Convert(Surface& out, std::string& error) {
  const AVFrame& f = *frame;
  if (!SideAllowed(f.width) || !SideAllowed(f.height)) {
    error = "a picture of " + std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels is refused";
    return false;
  }
  const Rect place = MovieFrameRect(DisplayWidth(f.width, f.sample_aspect_ratio), f.height);
  scaler.reset(sws_getCachedContext(scaler.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format),
                                    place.Width(), place.Height(), AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr));
  if (!scaler) {
    error = "the picture format cannot be converted";
    return false;
  }
  if (out.width != kScreenWidth || out.height != kScreenHeight) out.Resize(kScreenWidth, kScreenHeight);
  // The bars: black, even when the previous picture sat elsewhere.
  std::memset(out.pixels.data(), 0, out.pixels.size());
  uint8_t* planes[4] = {out.Row(place.top) + static_cast<size_t>(place.left) * 3, nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(out.Stride()), 0, 0, 0};
  sws_scale(scaler.get(), f.data, f.linesize, 0, f.height, planes, strides);
  return true;
}

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, std::string& error) {
  auto state = std::make_unique<State>();
  if (!state->frame || !state->packet) {
    error = "out of memory";
    return nullptr;
  }
  state->input = OpenInput(path, error);
  if (!state->input) return nullptr;
  state->codec = OpenStreamDecoder(state->input.get(), AVMEDIA_TYPE_VIDEO, state->stream, error);
  if (!state->codec) {
    if (state->stream == -1) error = "no picture stream";
    return nullptr;
  }
  const AVCodecContext& codec = *state->codec;
  if (!SideAllowed(codec.width) || !SideAllowed(codec.height)) {
    error = "a picture of " + std::to_string(codec.width) + " x " + std::to_string(codec.height) +
            " pixels is refused";
    return nullptr;
  }
  const AVStream& stream = *state->input->streams[state->stream];
  if (stream.time_base.num > 0 && stream.time_base.den > 0) state->time_base = stream.time_base;
  if (stream.start_time != AV_NOPTS_VALUE) state->start_pts = stream.start_time;
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  if (rate.num > 0 && rate.den > 0) {
    state->interval_ms = std::clamp<int64_t>(int64_t{1000} * rate.den / rate.num, 1, 10000);
  }
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(state)));
}

bool MovieDecoder::NextFrame(Surface& frame, int64_t& time_ms, std::string& error) {
  error.clear();
  State& s = *state_;
  if (s.Receive(error) <= 0) return false;
  int64_t ms = s.last_ms < 0 ? 0 : s.last_ms + s.interval_ms;
  const int64_t pts = s.frame->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) ms = av_rescale_q(pts - s.start_pts, s.time_base, AVRational{1, 1000});
  ms = std::max<int64_t>(ms, std::max<int64_t>(s.last_ms, 0));
  const bool converted = s.Convert(frame, error);
  av_frame_unref(s.frame.get());
  if (!converted) {
    s.ended = true;
    return false;
  }
  s.last_ms = ms;
  time_ms = ms;
  return true;
}

int MovieDecoder::Width() const { return state_->codec->width; }
int MovieDecoder::Height() const { return state_->codec->height; }
int64_t MovieDecoder::FrameIntervalMs() const { return state_->interval_ms; }

// --- Sound -------------------------------------------------------------------------

namespace {

// Appends what `resampler` gives for `in` (null: what it still holds) to
// `pcm`, up to kMaxMovieSoundBytes. False once the cap is reached.
bool AppendResampled(SwrContext* resampler, const AVFrame* in, std::vector<uint8_t>& pcm) {
  const int in_samples = in ? in->nb_samples : 0;
  const int room = swr_get_out_samples(resampler, in_samples);
  if (room <= 0) return true;
  std::vector<uint8_t> chunk(static_cast<size_t>(room) * kMovieSoundFrameBytes);
  uint8_t* out[1] = {chunk.data()};
  const int made = swr_convert(resampler, out, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                               in_samples);
  if (made <= 0) return true;
  const size_t bytes = std::min<size_t>(static_cast<size_t>(made) * kMovieSoundFrameBytes,
                                        kMaxMovieSoundBytes - pcm.size());
  pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(bytes));
  return pcm.size() < kMaxMovieSoundBytes;
}

// A resampler from the decoder's output (as `frame` has it) to the movie
// sound format.
std::unique_ptr<SwrContext, ResampleFreer> MakeResampler(const AVFrame& frame) {
  AVChannelLayout out_layout;
  av_channel_layout_default(&out_layout, kMovieSoundChannels);
  AVChannelLayout in_layout;
  if (frame.ch_layout.nb_channels > 0 && av_channel_layout_check(&frame.ch_layout)) {
    av_channel_layout_copy(&in_layout, &frame.ch_layout);
  } else {
    av_channel_layout_default(&in_layout, 1);
  }
  SwrContext* ctx = nullptr;
  const int made = swr_alloc_set_opts2(&ctx, &out_layout, AV_SAMPLE_FMT_S16, kMovieSoundRate, &in_layout,
                                       static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in_layout);
  av_channel_layout_uninit(&out_layout);
  std::unique_ptr<SwrContext, ResampleFreer> resampler(ctx);
  if (made < 0 || !ctx || swr_init(ctx) < 0) return nullptr;
  return resampler;
}

}  // namespace

bool DecodeMovieSound(const std::string& path, MovieSound& sound, std::string& error) {
  sound.pcm.clear();
  FormatPtr input = OpenInput(path, error);
  if (!input) return false;
  int stream = -1;
  CodecPtr codec = OpenStreamDecoder(input.get(), AVMEDIA_TYPE_AUDIO, stream, error);
  if (!codec) {
    if (stream >= 0) return false;
    error.clear();
    return true;  // a silent movie
  }
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  if (!frame || !packet) {
    error = "out of memory";
    return false;
  }
  std::unique_ptr<SwrContext, ResampleFreer> resampler;
  int in_rate = 0;
  int in_format = -1;
  bool room = true;
  bool flushing = false;
  int bad_in_row = 0;
  while (room) {
    const int got = avcodec_receive_frame(codec.get(), frame.get());
    if (got == 0) {
      bad_in_row = 0;
      // A stream whose rate or sample format changes midway gets a new resampler.
      if (!resampler || frame->sample_rate != in_rate || frame->format != in_format) {
        if (resampler) room = AppendResampled(resampler.get(), nullptr, sound.pcm);
        resampler = frame->sample_rate > 0 ? MakeResampler(*frame) : nullptr;
        in_rate = frame->sample_rate;
        in_format = frame->format;
      }
      if (resampler && room) room = AppendResampled(resampler.get(), frame.get(), sound.pcm);
      av_frame_unref(frame.get());
      continue;
    }
    if (got == AVERROR_EOF) break;
    if (got != AVERROR(EAGAIN)) {
      if (++bad_in_row > kMaxBadPacketsInRow) break;
      continue;
    }
    if (flushing) break;
    if (av_read_frame(input.get(), packet.get()) < 0) {
      flushing = true;
      avcodec_send_packet(codec.get(), nullptr);
      continue;
    }
    if (packet->stream_index == stream) {
      const int sent = avcodec_send_packet(codec.get(), packet.get());
      if (sent < 0 && sent != AVERROR(EAGAIN) && ++bad_in_row > kMaxBadPacketsInRow) room = false;
    }
    av_packet_unref(packet.get());
  }
  if (resampler && room) AppendResampled(resampler.get(), nullptr, sound.pcm);
  sound.pcm.resize(sound.pcm.size() / kMovieSoundFrameBytes * kMovieSoundFrameBytes);
  if (sound.pcm.empty() && bad_in_row > kMaxBadPacketsInRow) {
    error = "the sound track cannot be decoded";
    return false;
  }
  return true;
}

}  // namespace tallow
