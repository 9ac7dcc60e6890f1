// One stream of a movie file read through FFmpeg: the file opened with the
// movie containers only, the stream's decoder, and decoded frames one by one.
#include "graphics/movie/movie_stream.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace tallow {
namespace {

// The containers a movie may come in. Demuxers that name other files or
// addresses inside their data (playlists, concatenation lists, image
// sequences) are left out, so opening a movie reads that one file only.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,ogg,mpeg,mpegts,mpegvideo,m4v,h264,hevc,flv,asf";

// Damaged packets in a row after which a stream is given up.
constexpr int kMaxBadPacketsInRow = 64;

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

// Opens the decoder of the best stream of `type` into `index`; -1 in
// `index` when the file has none.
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

}  // namespace

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::unique_ptr<MovieStream> MovieStream::Open(const std::string& path, AVMediaType type, bool& missing,
                                               std::string& error) {
  missing = false;
  std::unique_ptr<MovieStream> s(new MovieStream());
  s->frame_.reset(av_frame_alloc());
  s->packet_.reset(av_packet_alloc());
  if (!s->frame_ || !s->packet_) {
    error = "out of memory";
    return nullptr;
  }
  s->input_ = OpenInput(path, error);
  if (!s->input_) return nullptr;
  s->codec_ = OpenStreamDecoder(s->input_.get(), type, s->index_, error);
  if (!s->codec_) {
    missing = s->index_ == -1;
    return nullptr;
  }
  // The demuxer drops the other streams' packets instead of handing them over.
  for (unsigned i = 0; i < s->input_->nb_streams; ++i) {
    if (static_cast<int>(i) != s->index_) s->input_->streams[i]->discard = AVDISCARD_ALL;
  }
  return s;
}

int MovieStream::Receive(std::string& error) {
  int bad_in_row = 0;
  while (!ended_) {
    const int got = avcodec_receive_frame(codec_.get(), frame_.get());
    if (got == 0) return 1;
    if (got == AVERROR_EOF) break;
    if (got != AVERROR(EAGAIN)) {
      if (++bad_in_row > kMaxBadPacketsInRow) {
        error = "too many damaged frames: " + AvError(got);
        ended_ = true;
        return -1;
      }
      continue;
    }
    if (flushing_) break;
    const int read = av_read_frame(input_.get(), packet_.get());
    if (read < 0) {
      // End of file (or unreadable data): what the decoder holds comes out.
      flushing_ = true;
      avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    if (packet_->stream_index != index_) {
      av_packet_unref(packet_.get());
      continue;
    }
    const int sent = avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      if (++bad_in_row > kMaxBadPacketsInRow) {
        error = "too many damaged packets: " + AvError(sent);
        ended_ = true;
        return -1;
      }
    } else {
      bad_in_row = 0;
    }
  }
  ended_ = true;
  return 0;
}

}  // namespace tallow
