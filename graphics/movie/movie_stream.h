// One stream of a movie file read through FFmpeg: the file opened with the
// movie containers only, the stream's decoder, and decoded frames one by one.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tallow {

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

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

/// FFmpeg's text for an error code.
std::string AvError(int code);

/// The best stream of one kind in a movie file, decoded frame by frame.
/// Nothing is queued: each Receive decodes as many packets as the next frame
/// needs, and the file's other streams are skipped as they are read.
class MovieStream {
 public:
  /// Opens `path` as a plain file and the decoder of its best stream of
  /// `type`. Null, with the reason in `error`, when the file cannot be opened
  /// as a movie, or its stream of that kind cannot be decoded; null with
  /// `missing` set when the file has no stream of that kind.
  static std::unique_ptr<MovieStream> Open(const std::string& path, AVMediaType type, bool& missing,
                                           std::string& error);

  /// Decodes until a frame is in frame(): 1 a frame, 0 the end, -1 a stream
  /// that failed (too many damaged packets in a row; the reason in `error`).
  /// Damaged packets are skipped where the codec can go on. After 0 or -1
  /// every call answers 0.
  int Receive(std::string& error);

  /// The frame Receive decoded; the caller unreferences it once used.
  AVFrame& frame() { return *frame_; }
  const AVCodecContext& codec() const { return *codec_; }
  const AVStream& stream() const { return *input_->streams[index_]; }

 private:
  MovieStream() = default;

  FormatPtr input_;
  CodecPtr codec_;
  int index_ = -1;
  FramePtr frame_;
  PacketPtr packet_;
  bool flushing_ = false;
  bool ended_ = false;
};

}  // namespace tallow
