// The movie player: reads an animation entry, starts its sound, and shows
// key and partial frames at their times, skipping frames when late.
#include "graphics/anim_player.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/frame_effects.h"
#include "graphics/jpeg_picture.h"
#include "graphics/movie_schedule.h"
#include "graphics/picture_budget.h"
#include "graphics/pixel_doubling.h"

namespace tallow {
namespace {

// The longest sleep between two looks at the window's messages, so that a
// click reaches a movie of long frames at once.
constexpr uint32_t kSleepSliceMs = 20;
// Every byte of the screen is set to this value, so the doubled player starts on a white screen.
constexpr uint8_t kWhite = 0xFF;

// The fields of "name,x,y,abortable": the name up to the first comma, and
// the text after each following comma for the expressions.
MovieRequest ParseRequest(std::string_view argument, bool doubled, const FrameEffectHooks& hooks) {
  MovieRequest request;
  request.doubled = doubled;
  // With no comma, npos makes the name the whole argument and the loop below reads no fields.
  size_t comma = argument.find(',');
  request.name = std::string(argument.substr(0, comma));
  while (!request.name.empty() && (request.name.back() == ' ' || request.name.back() == '\t')) request.name.pop_back();
  // x, y and abortable in turn; a missing field stays 0.
  int32_t values[3] = {0, 0, 0};
  // Each field's expression is handed all the text after its comma, later fields included. For
  // "intro,10,20,1" the name is "intro" and x, y and abortable come from the three evaluations;
  // with no evaluate hook all three stay 0.
  for (int32_t& value : values) {
    if (comma == std::string_view::npos) break;
    if (hooks.evaluate) value = hooks.evaluate(argument.substr(comma + 1));
    comma = argument.find(',', comma + 1);
  }
  request.x = values[0];
  request.y = values[1];
  request.abortable = values[2] != 0;
  return request;
}

// Copies `src` into `dst` at (x, y); the caller has checked that it fits.
void Blit(const Surface& src, Surface& dst, int x, int y) {
  // Three bytes a pixel, so a row of `src` is copied whole to byte x * 3 of the destination row.
  const size_t bytes = src.Stride();
  for (int row = 0; row < src.height; ++row) {
    std::memcpy(dst.Row(y + row) + static_cast<size_t>(x) * 3, src.Row(row), bytes);
  }
}

// Types are compared as stored, so a type that is none of the three matches nothing and its frame
// is never drawn.
bool IsType(const AnimFrame& frame, AnimFrameType type) { return frame.type == static_cast<uint16_t>(type); }

class MemoryMovieBytes final : public MovieBytes {
 public:
  explicit MemoryMovieBytes(std::span<const uint8_t> entry) : entry_(entry) {}
  std::span<const uint8_t> Read(uint64_t offset, uint64_t size) override {
    // Written as two comparisons so that offset + size cannot wrap; a read of 0 bytes at the very
    // end gives an empty span.
    if (offset > entry_.size() || size > entry_.size() - offset) return {};
    return entry_.subspan(offset, size);
  }

 private:
  std::span<const uint8_t> entry_;
};

// The entry inside its archive file, kept open while the movie plays.
class FileMovieBytes final : public MovieBytes {
 public:
  FileMovieBytes(const std::string& path, uint64_t start) : file_(std::fopen(path.c_str(), "rb")), start_(start) {}
  ~FileMovieBytes() override {
    if (file_) std::fclose(file_);
  }
  FileMovieBytes(const FileMovieBytes&) = delete;
  FileMovieBytes& operator=(const FileMovieBytes&) = delete;

  bool Open() const { return file_ != nullptr; }
  std::span<const uint8_t> Read(uint64_t offset, uint64_t size) override {
    // Keeps start_ + offset inside the positive range of a signed 64-bit file position before the
    // cast to off_t.
    if (!file_ || offset > INT64_MAX - start_) return {};
    // The returned span views buffer_, so it lives only until the next Read, as MovieBytes
    // promises.
    buffer_.resize(size);
    if (fseeko(file_, static_cast<off_t>(start_ + offset), SEEK_SET) != 0) return {};
    if (size > 0 && std::fread(buffer_.data(), 1, size, file_) != size) return {};
    return buffer_;
  }

 private:
  std::FILE* file_;
  uint64_t start_;
  std::vector<uint8_t> buffer_;
};

}  // namespace

void AnimPlayer::Play(std::string_view argument, bool doubled) {
  const MovieRequest request = ParseRequest(argument, doubled, context_.hooks);
  if (request.name.empty()) return;
  for (const ArchiveIndex& archive : context_.archives.anim) {
    // Archives are searched in order and the first one holding the name is played; an archive that
    // cannot be opened ends the command without trying later ones.
    const int position = archive.FindEntry(request.name);
    if (position < 0) continue;
    const auto offset = static_cast<uint64_t>(archive.Offsets[position]);
    FileMovieBytes bytes(archive.FileName, offset);
    if (!bytes.Open()) {
      Warn(context_.hooks.warn, "movie " + request.name + ": " + archive.FileName + " cannot be opened");
      return;
    }
    PlayFrom(request, bytes, static_cast<uint64_t>(archive.Sizes[position]), archive.FileName, offset);
    return;
  }
}

bool AnimPlayer::ReadHead(MovieBytes& bytes, uint64_t entry_size, std::string& error) {
  // An entry shorter than the header gives a short header, and AnimHeadSize then returns 0.
  const std::span<const uint8_t> header = bytes.Read(0, std::min<uint64_t>(kAnimHeaderSize, entry_size));
  const uint64_t head_size = AnimHeadSize(header);
  // A frame count the entry cannot hold fails in the parse without reading
  // that many bytes.
  if (head_size == 0 || head_size > entry_size) return ParseAnimHead(header, entry_size, anim_, &error);
  const std::span<const uint8_t> head = bytes.Read(0, head_size);
  if (head.size() != head_size) {
    error = "the entry's tables cannot be read";
    return false;
  }
  // The second Read replaces the first one's span; only `head` is used from here on.
  return ParseAnimHead(head, entry_size, anim_, &error);
}

bool AnimPlayer::CheckEntry(const MovieRequest& request, uint64_t entry_size, std::string& error) const {
  const uint64_t w = anim_.width;
  const uint64_t h = anim_.height;
  // The frame, one decoded JPEG and, doubled, four times the frame again.
  const uint64_t bytes = w * h * 3 * (request.doubled ? 6 : 2);
  return FitsPictureBudget(w, h, bytes, entry_size, &error);
}

bool AnimPlayer::PlayEntry(const MovieRequest& request, std::span<const uint8_t> entry,
                            const std::string& archive_path, uint64_t entry_offset) {
  MemoryMovieBytes bytes(entry);
  return PlayFrom(request, bytes, entry.size(), archive_path, entry_offset);
}

bool AnimPlayer::PlayFrom(const MovieRequest& request, MovieBytes& bytes, uint64_t entry_size,
                           const std::string& archive_path, uint64_t entry_offset) {
  std::string error;
  if (!ReadHead(bytes, entry_size, error) || !CheckEntry(request, entry_size, error)) {
    Warn(context_.hooks.warn, "movie " + request.name + ": " + error);
    return false;
  }
  FrameEffectHooks& hooks = context_.hooks;
  PresentationFlags& flags = context_.flags;
  // Busy, running and a cleared abort are set before anything is shown and undone only after the
  // sound stops.
  flags.PresentationBusy = 1;
  flags.EffectRunning = true;
  flags.EffectAbort = 0;
  if (hooks.lock_menus) hooks.lock_menus(true);
  // Both sides were checked against 8192, so the casts to int keep their values.
  frame_.Resize(static_cast<int>(anim_.width), static_cast<int>(anim_.height));
  if (request.doubled) {
    Surface& screen = context_.surfaces.ScreenSurface;
    std::fill(screen.pixels.begin(), screen.pixels.end(), kWhite);
    context_.clock.CopyToWindow(screen, screen.Bounds(), 0, 0);
  }
  StartSound(bytes, archive_path, entry_offset);

  const bool whole = RunFrames(request, bytes);
  // Only a click (abort 1) on an abortable movie sets S036; a window closing (abort 2) stops the
  // movie without it.
  if (flags.EffectAbort == 1 && request.abortable) {
    context_.vars.S[kMovieAbortedVar] = 1;
    flags.EffectInterrupted = true;
  }
  // A program on its way out has no use for the last picture.
  if (whole && !last_current_ && !context_.clock.HostQuit()) {
    // The movie ends on its last picture, however many frames were skipped.
    const std::vector<size_t> plan = ResyncFrames(anim_.frames, anim_.frames.size(), anim_.frames.size());
    // With nothing to draw, the last shown picture stays and ShowFrame is not called.
    bool drawn = !plan.empty();
    for (size_t index : plan) {
      if (!DrawFrame(bytes, index, error)) {
        Warn(context_.hooks.warn, "movie " + request.name + ": " + error);
        drawn = false;
        break;
      }
    }
    if (drawn) ShowFrame(request);
  }
  StopSound();
  flags.PresentationBusy = 0;
  flags.EffectRunning = false;
  if (hooks.lock_menus) hooks.lock_menus(false);
  context_.clock.ProcessMessages();
  // True even after a damaged frame: false means only that the entry was refused before anything
  // was shown.
  return true;
}

bool AnimPlayer::RunFrames(const MovieRequest& request, MovieBytes& bytes) {
  FrameClock& clock = context_.clock;
  const uint64_t period_us = AnimPeriodMicroseconds(anim_.period);
  const uint32_t start = clock.TickCount();
  const size_t count = anim_.frames.size();
  uint64_t pos = 0;
  uint64_t lag = 0;
  std::string error;
  // Reset so that an earlier movie's value cannot skip this movie's final picture.
  last_current_ = false;
  while (pos < count) {
    const AnimFrame& frame = anim_.frames[pos];
    std::vector<size_t> plan;
    // A key frame is always drawn and a partial one only when on time; a resync frame is drawn
    // only when late, through the frames its plan lists.
    if (IsType(frame, AnimFrameType::kKey) || (IsType(frame, AnimFrameType::kPartial) && lag == 0)) {
      plan.push_back(pos);
    } else if (IsType(frame, AnimFrameType::kResync) && lag > 0) {
      plan = ResyncFrames(anim_.frames, pos, lag);
    }
    for (size_t index : plan) {
      if (!DrawFrame(bytes, index, error)) {
        Warn(context_.hooks.warn, "movie " + request.name + ": " + error + "; the movie ends here");
        return false;
      }
    }
    if (!plan.empty()) ShowFrame(request);
    // The last position counts as current when it was reached on time or when something was drawn
    // for it.
    last_current_ = pos + 1 == count && (lag == 0 || !plan.empty());
    clock.ProcessMessages();
    // Unsigned 32-bit subtraction stays correct across a wrap of the tick count: 2,000 ticks give
    // 2,000,000 µs, which at P = 33 (33,333 µs) is past the start of frame 60.
    const uint64_t elapsed_us = uint64_t{clock.TickCount() - start} * 1000;
    const MovieStep step = NextMovieStep(pos, elapsed_us, period_us);
    // A stop returns true, not false, so PlayFrom still draws the final picture after a click;
    // only a host quit skips it there.
    if (!SleepWatching(step.sleep_ms, request.abortable)) return true;
    pos = step.next_pos;
    lag = step.lag;
  }
  return true;
}

bool AnimPlayer::SleepWatching(uint32_t ms, bool abortable) {
  FrameClock& clock = context_.clock;
  const PresentationFlags& flags = context_.flags;
  // A closing window stops every movie, any other abort request stops only an abortable one, and a
  // host quit stops all.
  auto stop = [&] { return flags.EffectAbort == 2 || (flags.EffectAbort != 0 && abortable) || clock.HostQuit(); };
  // Checked before sleeping, so a click made while a frame was drawn ends the movie even when the
  // sleep is 0.
  if (stop()) return false;
  while (ms > 0) {
    // A 66 ms sleep becomes slices of 20, 20, 20 and 6, with the messages processed after each.
    const uint32_t slice = std::min(ms, kSleepSliceMs);
    clock.Sleep(slice);
    ms -= slice;
    clock.ProcessMessages();
    if (stop()) return false;
  }
  return true;
}

bool AnimPlayer::DrawFrame(MovieBytes& bytes, size_t index, std::string& error) {
  const AnimFrame& frame = anim_.frames[index];
  const bool key = IsType(frame, AnimFrameType::kKey);
  std::string reason;
  // Frame offsets and sizes were checked by the parse; a failed read gives an empty span, which
  // the decoder has to refuse.
  if (!DecodeJpegPicture(bytes.Read(frame.offset, frame.size), decoded_, &reason)) {
    error = "frame " + std::to_string(index) + ": " + reason;
    return false;
  }
  // Key frames are drawn at the corner whatever x and y they store.
  const int x = key ? 0 : frame.x;
  const int y = key ? 0 : frame.y;
  if (x + decoded_.width > frame_.width || y + decoded_.height > frame_.height) {
    error = "frame " + std::to_string(index) + " (" + std::to_string(decoded_.width) + " x " +
            std::to_string(decoded_.height) + " at " + std::to_string(x) + ", " + std::to_string(y) +
            ") lies outside the movie's " + std::to_string(frame_.width) + " x " + std::to_string(frame_.height);
    return false;
  }
  if (decoded_.width == frame_.width && decoded_.height == frame_.height) {
    // A full-size picture is swapped in rather than copied; decoded_ then holds the old picture
    // until the next decode overwrites it.
    std::swap(frame_, decoded_);
  } else {
    // x and y come from 16-bit fields and cannot be negative, and the test above keeps the copy
    // inside frame_.
    Blit(decoded_, frame_, x, y);
  }
  return true;
}

void AnimPlayer::ShowFrame(const MovieRequest& request) {
  if (!request.doubled) {
    context_.clock.CopyToWindow(frame_, frame_.Bounds(), request.x, request.y);
    return;
  }
  SmoothDouble(frame_, doubled_);
  context_.clock.CopyToWindow(doubled_, doubled_.Bounds(), request.x, request.y);
}

void AnimPlayer::StartSound(MovieBytes& bytes, const std::string& archive_path, uint64_t entry_offset) {
  sound_started_ = false;
  if (anim_.sound_size == 0) return;
  const FrameEffectHooks& hooks = context_.hooks;
  // A track of 5,000,000 bytes streams from the archive file at the entry's offset plus O; one of
  // 3,999,999 or fewer is read through `bytes`.
  sound_streamed_ = anim_.sound_size > kMovieSoundMemoryMax;
  if (sound_streamed_) {
    // A missing hook or an unreadable track leaves sound_started_ false, so StopSound does
    // nothing.
    if (!hooks.stream_movie_sound) return;
    hooks.stream_movie_sound(archive_path, entry_offset + anim_.sound_offset, anim_.sound_size);
  } else {
    if (!hooks.play_movie_sound) return;
    const std::span<const uint8_t> track = bytes.Read(anim_.sound_offset, anim_.sound_size);
    if (track.empty()) return;
    hooks.play_movie_sound(track);
  }
  sound_started_ = true;
}

void AnimPlayer::StopSound() {
  if (!sound_started_) return;
  // Cleared first, so a second call does nothing.
  sound_started_ = false;
  if (context_.hooks.stop_movie_sound) context_.hooks.stop_movie_sound(sound_streamed_);
}

}  // namespace tallow
