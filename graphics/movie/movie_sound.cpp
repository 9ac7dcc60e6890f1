// A movie file's sound track through FFmpeg, decoded as it is read: 44.1 kHz
// stereo 16-bit PCM, never more than one decoded packet ahead of the reader.
#include "graphics/movie/movie_sound.h"

#include <algorithm>
#include <cstring>

#include "graphics/movie/movie_stream.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace tallow {

struct MovieSound::Resampler {
  struct Freer {
    void operator()(SwrContext* ctx) const { swr_free(&ctx); }
  };
  std::unique_ptr<SwrContext, Freer> ctx;
  int in_rate = 0;
  int in_format = -1;

  /// A resampler from the decoder's output as `frame` has it to the movie
  /// sound format; null when FFmpeg refuses it.
  static std::unique_ptr<Resampler> For(const AVFrame& frame) {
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
    auto resampler = std::make_unique<Resampler>();
    resampler->ctx.reset(ctx);
    if (made < 0 || !ctx || swr_init(ctx) < 0) return nullptr;
    resampler->in_rate = frame.sample_rate;
    resampler->in_format = frame.format;
    return resampler;
  }
};

MovieSound::MovieSound() = default;
MovieSound::~MovieSound() = default;

std::unique_ptr<MovieSound> MovieSound::Open(const std::string& path, std::string& error) {
  bool missing = false;
  std::unique_ptr<MovieStream> stream = MovieStream::Open(path, AVMEDIA_TYPE_AUDIO, missing, error);
  if (!stream) {
    if (missing) error.clear();
    return nullptr;
  }
  std::unique_ptr<MovieSound> sound(new MovieSound());
  sound->stream_ = std::move(stream);
  return sound;
}

size_t MovieSound::Read(std::span<uint8_t> pcm) {
  const size_t wanted = pcm.size() / kMovieSoundFrameBytes * kMovieSoundFrameBytes;
  size_t done = 0;
  while (done < wanted) {
    if (pending_at_ == pending_.size() && !DecodeMore()) break;
    const size_t n = std::min(wanted - done, pending_.size() - pending_at_);
    std::memcpy(pcm.data() + done, pending_.data() + pending_at_, n);
    pending_at_ += n;
    done += n;
  }
  return done;
}

bool MovieSound::DecodeMore() {
  pending_.clear();
  pending_at_ = 0;
  std::string error;
  while (pending_.empty() && !ended_) {
    if (stream_->Receive(error) <= 0) {
      // The end (or a track given up): what the resampler holds comes out.
      ended_ = true;
      if (resampler_) Resample(nullptr);
      break;
    }
    AVFrame& frame = stream_->frame();
    // A stream whose rate or sample format changes midway gets a new resampler.
    if (!resampler_ || frame.sample_rate != resampler_->in_rate || frame.format != resampler_->in_format) {
      if (resampler_) Resample(nullptr);
      resampler_ = frame.sample_rate > 0 ? Resampler::For(frame) : nullptr;
    }
    if (resampler_) Resample(&frame);
    av_frame_unref(&frame);
  }
  return !pending_.empty();
}

void MovieSound::Resample(const AVFrame* frame) {
  SwrContext* ctx = resampler_->ctx.get();
  const int in_samples = frame ? frame->nb_samples : 0;
  const int room = swr_get_out_samples(ctx, in_samples);
  if (room <= 0) return;
  const size_t kept = pending_.size();
  pending_.resize(kept + static_cast<size_t>(room) * kMovieSoundFrameBytes);
  uint8_t* out[1] = {pending_.data() + kept};
  const int made = swr_convert(ctx, out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                               in_samples);
  pending_.resize(kept + static_cast<size_t>(std::max(made, 0)) * kMovieSoundFrameBytes);
}

}  // namespace tallow
