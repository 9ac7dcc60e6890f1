// SoundSystem's music: the `music` command, the deferred start, the stream's
// start and stop, the fade-out and the timer's pump.
#include <cstdio>
#include <limits>

#include "audio/sound_system.h"

namespace tallow {
namespace {

// The floor is tested on the next level, not the current one: at level -2990 with step 20 the next
// level would be -3010, so the music stops instead of taking that level.
constexpr int32_t kFadeFloor = -3000;     // a fade below this stops the music
// StepDeferredMusic counts this down, and the third call retries PlayMusic. If the game is still
// in the background, that retry sets the count back to 3.
constexpr int kDeferredRetryTicks = 3;    // a start deferred in the background is retried this often
// PumpMusicStream and SkipMusicTicks set the device's master volume again whenever master_ticks_
// passes a multiple of this.
constexpr uint32_t kMasterRefreshTicks = 8;

}  // namespace

void SoundSystem::MusicCommand(int32_t n) {
  int32_t step = 0;
  int32_t track = n;
  if (n < 0) {
    // Negating INT32_MIN would overflow, so that one value becomes the largest step instead. For
    // example, n = -40 gives step 40 and track 0.
    step = n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -n;
    track = 0;
  }
  // S003 is written before the early return, so it records every request, even one that changes
  // nothing.
  Var(3) = track;
  // A stop or fade (track 0) while S005 is already 0 also returns here, so neither reaches the
  // stream.
  if (track == Var(5)) return;  // the track asked for plays already
  if (settings_.BGM_ENA != 0) {
    if (track > 0) {
      PlayMusic(track);
    } else if (step > 0) {
      FadeOutMusic(step);
    } else {
      StopMusicStream();
    }
    Var(5) = track;
    return;
  }
  // With music off, only a track S005 marks as playing is stopped. S005 then becomes 0, so once
  // music is turned on again the same track number counts as new and starts.
  if (Var(5) != 0) StopMusicStream();
  Var(5) = 0;
}

void SoundSystem::RestartMusic() {
  const int32_t kept = Var(3);
  MusicCommand(0);
  MusicCommand(kept);
  // MusicCommand stores 0 in S003 for a negative argument, so this puts S003 back exactly as it
  // was read.
  Var(3) = kept;
}

void SoundSystem::PlayMusic(int32_t n) {
  if (!ready_) return;
  // The settings dialog counts as in front for music but not for other sounds. Any other form only
  // records the track and starts the countdown.
  if (!InFront(true)) {
    deferred_track_ = n;
    deferred_countdown_ = kDeferredRetryTicks;
    return;
  }
  // Starting now cancels any pending deferred start.
  deferred_countdown_ = 0;
  const std::string name = MusicEntryName(n);
  const int position = archives_.bgm.FindEntry(name);
  // A missing entry returns before StartMusicStream, so the music already playing goes on.
  if (position < 0) return;
  StartMusicStream(archives_.bgm.FileName, static_cast<uint64_t>(archives_.bgm.Offsets[position]),
                   static_cast<uint64_t>(archives_.bgm.Sizes[position]));
  // StartMusicStream's result is not checked, so the name is recorded only when slot 3 actually
  // holds a buffer.
  if (device_->HasBuffer(kMusicSlot)) slot_names_[kMusicSlot] = name;
}

void SoundSystem::StepDeferredMusic() {
  if (deferred_countdown_ == 0) return;
  // With a countdown of 3, the calls leave 2, then 1, then 0; the third call runs PlayMusic.
  if (--deferred_countdown_ == 0) PlayMusic(deferred_track_);
}

bool SoundSystem::StartMusicStream(const std::string& path, uint64_t offset, uint64_t size) {
  if (!ready_) return false;
  if (hooks_.reset_frame_pacing) hooks_.reset_frame_pacing();
  // A new track starts at Vol3 with no fade, so it does not take over a fade of the music before
  // it.
  music_volume_ = settings_.Vol[2];
  fade_level_ = 0;
  // The old stream and both of its slots are released before the file is opened, so a failure
  // below leaves no music playing.
  music_.Stop(*device_);
  ReleaseSlot(kMusicSlot);
  ReleaseSlot(MusicStream::kSpareSlot);
  auto file = FileByteSource::Open(path);
  if (!file) {
    std::fprintf(stderr, "tallow: music archive %s cannot be opened\n", path.c_str());
    return false;
  }
  std::string error;
  if (!music_.Start(*device_, std::move(file), nullptr, offset, size, music_volume_, Var(57), &error)) {
    std::fprintf(stderr, "tallow: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool SoundSystem::StartStreamSound(ByteSource& animation, uint64_t offset, uint64_t size) {
  if (!ready_) return false;
  fade_level_ = 0;
  // Only an archive-backed stream goes through StopMusicStream, which also clears its slot name
  // and cancels a deferred start.
  if (music_.kind() == MusicStream::SourceKind::Archive) StopMusicStream();
  ReleaseSlot(kMusicSlot);
  music_volume_ = settings_.Vol[2];
  std::string error;
  if (!music_.Start(*device_, nullptr, &animation, offset, size, music_volume_, Var(57), &error)) {
    std::fprintf(stderr, "tallow: animation %s\n", error.c_str());
    return false;
  }
  slot_names_[kMusicSlot] = "animation";
  return true;
}

void SoundSystem::PumpMusicStream() {
  if (!ready_ || !device_->HasBuffer(kMusicSlot)) return;
  if (!muted_ && ++master_ticks_ % kMasterRefreshTicks == 0) device_->SetMasterVolume(EffectiveMasterVolume());
  if (fade_level_ != 0) {
    // The step is subtracted in 64 bits so a large step cannot overflow. At Vol3 0 (fade level -1)
    // with step 100, the levels run -101, -201, … and the 30th tick reaches -3001 and stops.
    const int64_t next = int64_t{fade_level_} - fade_step_;
    if (next < kFadeFloor) {
      StopMusicStream();
      // StopMusicStream leaves fade_level_ alone; clearing it here keeps GroupVolume from
      // returning a stale fade level.
      fade_level_ = 0;
      return;
    }
    fade_level_ = static_cast<int32_t>(next);
    music_volume_ = fade_level_;
  } else {
    music_volume_ = settings_.Vol[2];
  }
  music_.Refill(*device_, Var(57));
  device_->SetVolume(kMusicSlot, music_volume_);
  if (device_->HasBuffer(kAnimSoundSlot)) device_->SetVolume(kAnimSoundSlot, music_volume_);
}

std::optional<int32_t> SoundSystem::MusicQuietMs() const {
  // A pending deferred start is checked before the device, because StepDeferredMusic must keep
  // counting even when no stream exists.
  if (deferred_countdown_ != 0) return std::nullopt;
  if (!ready_ || !device_->HasBuffer(kMusicSlot)) return INT32_MAX;
  if (fade_level_ != 0) return std::nullopt;
  return music_.MsUntilRefill(*device_);
}

void SoundSystem::SkipMusicTicks(uint32_t ticks) {
  if (!ready_ || ticks == 0 || !device_->HasBuffer(kMusicSlot)) return;
  if (!muted_) {
    const uint32_t before = master_ticks_;
    master_ticks_ += ticks;
    // Some tick of the span was an eighth one: the refresh it made is the same.
    if (before / kMasterRefreshTicks != master_ticks_ / kMasterRefreshTicks || ticks >= kMasterRefreshTicks) {
      device_->SetMasterVolume(EffectiveMasterVolume());
    }
  }
  // A fade is never in progress here, because MusicQuietMs has no value while one runs, so Vol3
  // applies.
  music_volume_ = settings_.Vol[2];
  device_->SetVolume(kMusicSlot, music_volume_);
  if (device_->HasBuffer(kAnimSoundSlot)) device_->SetVolume(kAnimSoundSlot, music_volume_);
}

void SoundSystem::FadeOutMusic(int32_t step) {
  if (!ready_) return;
  deferred_countdown_ = 0;
  // Never 0, so that a fade from full level still counts as a fade.
  fade_level_ = music_volume_ > std::numeric_limits<int32_t>::min() ? music_volume_ - 1 : music_volume_;
  fade_step_ = step;
}

void SoundSystem::StopMusicStream() {
  if (!ready_) return;
  // The deferred start is cancelled even when no stream is active, so a stop that arrives during
  // the countdown prevents the start.
  deferred_countdown_ = 0;
  if (!music_.active()) return;
  music_.Stop(*device_);
  slot_names_[kMusicSlot].clear();
}

void SoundSystem::StopStreamSound() {
  if (!ready_) return;
  music_.Forget();
  ReleaseSlot(kMusicSlot);
}

}  // namespace tallow
