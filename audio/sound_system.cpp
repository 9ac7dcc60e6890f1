/*
 * Plays voices, effects, interface sounds, and animation and movie sound into the device's
 * numbered slots, and keeps each slot's volume in step with the settings. A request by name runs
 * PlaySoundByName → archive search → PlayOggOneShot or PlayWadyOneShot → FillSlot, which releases
 * the slot, creates its buffer and plays it. slot_names_ records what each slot holds, for
 * SlotName. The commands apply the settings' switches before calling PlaySoundByName. ready_ is
 * set only by InitSound, and the public operations that touch the device return early until then.
 */
#include "audio/sound_system.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/ogg_decode.h"
#include "audio/wady.h"
#include "resources/name_case.h"

namespace tallow {
namespace {

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  // Samples are copied in native byte order, two bytes each; the test avoids a memcpy on the data
  // pointers of empty vectors.
  if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

PcmFormat FormatOf(const WadyWaveFormat& f) { return {f.frames_per_second, f.channels, f.bits_per_sample}; }

// One line on stderr for a sound that is not played, naming its entry when
// the caller knows it.
bool ReportDamaged(std::string_view what, std::string_view name, const std::string& error) {
  std::string label(what);
  if (!name.empty()) label.append(" ").append(name);
  std::fprintf(stderr, "tallow: %s not played: %s\n", label.c_str(), error.c_str());
  // It always returns false, so a caller can return this call as its own failure.
  return false;
}

}  // namespace

// No device call happens here; a null device is caught by InitSound, which then leaves ready_
// false.
SoundSystem::SoundSystem(const ArchiveSet& archives, const Settings& settings, Variables& vars,
                         SoundDevice* device, SoundHooks hooks)
    : archives_(archives), settings_(settings), vars_(vars), device_(device), hooks_(std::move(hooks)) {}

void SoundSystem::InitSound() {
  // A failed Open leaves ready_ false, so a later call tries again.
  if (ready_ || !device_ || !device_->Open()) return;
  master_volume_ = device_->MasterVolume();
  music_.Forget();
  deferred_countdown_ = 0;
  ready_ = true;
}

bool SoundSystem::InFront(bool music) const {
  const ActiveForm form = hooks_.active_form ? hooks_.active_form() : ActiveForm::Main;
  // The SaveLoad form lets every sound through, Settings only music, and None and Other let
  // nothing through.
  return form == ActiveForm::Main || form == ActiveForm::SaveLoad || (music && form == ActiveForm::Settings);
}

int32_t SoundSystem::EffectiveMasterVolume() const {
  if (muted_) return kSilentVolume;
  // Without an active_form hook the game never counts as in the background.
  const bool background = hooks_.active_form && hooks_.active_form() == ActiveForm::None;
  if (background && settings_.DirectSoundGlobal == 0) return kSilentVolume;
  return master_volume_;
}

int32_t SoundSystem::GroupVolume(int slot) const {
  switch (slot) {
    case 0: return settings_.Vol[0];
    case 1:
    case 2: return settings_.Vol[1];
    case 3:
    case 4:
    // Slots 3, 4 and 5 follow a running fade; for example, at fade level -801 the movie and
    // animation sound also play at -801.
    case 5: return fade_level_ != 0 ? fade_level_ : settings_.Vol[2];
    default: return settings_.Vol[3];
  }
}

void SoundSystem::ApplyVolumes() {
  if (!ready_) return;
  device_->SetMasterVolume(EffectiveMasterVolume());
  for (int slot = 0; slot < kSoundSlotCount; ++slot) {
    // Slots without a buffer are skipped, so no device volume call is made for them.
    if (device_->HasBuffer(slot)) device_->SetVolume(slot, GroupVolume(slot));
  }
}

void SoundSystem::SetMuted(bool on) {
  muted_ = on;
  ApplyVolumes();
}

void SoundSystem::SetMasterVolume(int32_t volume) {
  master_volume_ = volume;
  ApplyVolumes();
}

void SoundSystem::ReleaseSlot(int slot) {
  device_->Release(slot);
  slot_names_[slot].clear();
}

bool SoundSystem::FillSlot(int slot, const PcmFormat& format, std::vector<uint8_t> pcm, int32_t volume, bool loop) {
  // The slot is released before CreateBuffer, so a format the device refuses leaves the slot
  // empty. Only a decode failure, which returns before FillSlot, keeps the old sound.
  ReleaseSlot(slot);
  if (!device_->CreateBuffer(slot, format, std::move(pcm))) {
    std::fprintf(stderr, "tallow: a sound of %u Hz, %u channels, %u bits cannot be played\n", format.rate,
                 format.channels, format.bits);
    return false;
  }
  device_->SetPosition(slot, 0);
  device_->SetVolume(slot, volume);
  device_->Play(slot, loop);
  return true;
}

void SoundSystem::PlaySoundByName(std::string_view name) {
  if (!ready_) return;
  if (name != kSampleVoiceName && !InFront(false)) return;
  const std::string upper = UpperCaseName(name);
  std::vector<uint8_t> entry;
  auto read = [&](const ArchiveIndex& archive, int position) {
    if (archive.ReadEntry(position, entry)) return true;
    std::fprintf(stderr, "tallow: sound %s cannot be read from %s\n", upper.c_str(), archive.FileName.c_str());
    return false;
  };

  if (settings_.CV1 != 0) {
    // The search order is qz_ogg3, qz_ogg2, then qz_ogg1, and the first archive holding the name
    // wins.
    for (int k : {2, 1, 0}) {
      if (k == 1 && settings_.CV2 == 0) continue;
      const int position = archives_.ogg[k].FindEntry(upper);
      if (position < 0) continue;
      // A read failure ends the whole request without trying the other archives or the effects.
      if (!read(archives_.ogg[k], position)) return;
      if (PlayOggOneShot(entry, kVoiceSlot, upper)) slot_names_[kVoiceSlot] = upper;
      return;
    }
  }
  if (settings_.SE_ENA != 0) {
    for (int k = 0; k < 3; ++k) {
      const int position = archives_.se[k].FindEntry(upper);
      if (position < 0) continue;
      // qz_se0 and qz_se1 play once in slot 1; qz_se2 loops in slot 2.
      const int slot = k < 2 ? kEffectSlot : kLoopEffectSlot;
      // The name is remembered before the read, so it is kept even if reading or decoding fails.
      // It is stored in the caller's casing, not upper-cased.
      if (slot == kLoopEffectSlot) loop_effect_name_ = TruncateSoundName(name);
      if (!read(archives_.se[k], position)) return;
      if (PlayWadyOneShot(entry, slot, upper)) slot_names_[slot] = upper;
      return;
    }
  }
}

bool SoundSystem::SoundEntryExists(std::string_view name) const {
  const std::string upper = UpperCaseName(name);
  for (const ArchiveIndex& a : archives_.ogg) {
    if (a.FindEntry(upper) >= 0) return true;
  }
  for (const ArchiveIndex& a : archives_.wav) {
    if (a.FindEntry(upper) >= 0) return true;
  }
  for (const ArchiveIndex& a : archives_.se) {
    if (a.FindEntry(upper) >= 0) return true;
  }
  return false;
}

void SoundSystem::PlayInterfaceSound(InterfaceSound sound, bool skipping) {
  if (!skipping) PlaySoundByName(InterfaceSoundName(sound));
}

bool SoundSystem::PlayOggOneShot(std::span<const uint8_t> entry, int slot, std::string_view name) {
  if (!ready_ || slot < 0 || slot >= kSoundSlotCount) return false;
  DecodedPcm pcm;
  std::string error;
  if (!DecodeOggEntry(entry, pcm, &error)) return ReportDamaged("voice", name, error);
  // Slots 0..5 play at Vol1, slots 6 and 7 at Vol4.
  return FillSlot(slot, pcm.format, std::move(pcm.bytes), slot < 6 ? settings_.Vol[0] : settings_.Vol[3], false);
}

bool SoundSystem::PlayWadyOneShot(std::span<const uint8_t> entry, int slot, std::string_view name) {
  if (!ready_ || slot < 0 || slot >= kSoundSlotCount) return false;
  WadyInfo info;
  std::vector<int16_t> samples;
  std::string error;
  // ReadWadyInfo supplies the format handed to FillSlot; both calls must succeed before the slot
  // is touched.
  if (!ReadWadyInfo(entry, info, &error) || !DecodeWadyBlockSound(entry, samples, &error)) {
    return ReportDamaged("effect", name, error);
  }
  return FillSlot(slot, FormatOf(info.format), PcmBytes(samples), settings_.Vol[1], slot == kLoopEffectSlot);
}

bool SoundSystem::PlayStreamOneShot(std::span<const uint8_t> entry) {
  if (!ready_) return false;
  WadyInfo info;
  std::vector<int16_t> samples;
  std::string error;
  if (!ReadWadyInfo(entry, info, &error) || !DecodeWadyByteSound(entry, samples, &error)) {
    return ReportDamaged("animation sound", {}, error);
  }
  // The play-once switch silences animation sound as it does music.
  if (Var(57) >= 2) std::fill(samples.begin(), samples.end(), int16_t{0});
  if (!FillSlot(kAnimSoundSlot, FormatOf(info.format), PcmBytes(samples), settings_.Vol[1], false)) return false;
  slot_names_[kAnimSoundSlot] = "animation";
  return true;
}

bool SoundSystem::StartMovieSound(const PcmFormat& format, PcmStream::Source source) {
  if (!ready_) return false;
  // The name is cleared first, so a failed start leaves no stale name for SlotName.
  slot_names_[kMovieSoundSlot].clear();
  if (!movie_sound_.Start(*device_, kMovieSoundSlot, format, std::move(source), GroupVolume(kMovieSoundSlot))) {
    return false;
  }
  slot_names_[kMovieSoundSlot] = "movie";
  return true;
}

void SoundSystem::PumpMovieSound() {
  if (ready_) movie_sound_.Refill(*device_);
}

int64_t SoundSystem::MovieSoundEndMs() const {
  if (!movie_sound_.active()) return 0;
  // A stream with no known end yet reports INT64_MAX.
  return movie_sound_.EndMs().value_or(INT64_MAX);
}

void SoundSystem::StopMovieSound() {
  // Forget runs even without a device, so the source is always let go.
  movie_sound_.Forget();
  if (ready_) ReleaseSlot(kMovieSoundSlot);
}

void SoundSystem::StopVoice() {
  if (ready_) ReleaseSlot(kVoiceSlot);
}

void SoundSystem::StopLoopEffect() {
  if (!ready_) return;
  loop_effect_name_.clear();
  ReleaseSlot(kLoopEffectSlot);
}

void SoundSystem::StopAnimSound() {
  if (ready_) ReleaseSlot(kAnimSoundSlot);
}

void SoundSystem::StopAllSlots() {
  if (!ready_) return;
  for (int slot = 0; slot < kSoundSlotCount; ++slot) ReleaseSlot(slot);
  // Without their rings the streams have nothing to refill.
  music_.Forget();
  movie_sound_.Forget();
}

bool SoundSystem::IsVoiceOrEffectPlaying() {
  return ready_ && (device_->IsPlaying(kVoiceSlot) || device_->IsPlaying(kEffectSlot));
}

const std::string& SoundSystem::SlotName(int slot) const {
  static const std::string kNone;
  // A slot number out of range returns this empty name instead of indexing the array.
  return slot >= 0 && slot < kSoundSlotCount ? slot_names_[slot] : kNone;
}

bool SoundSystem::SlotPlaying(int slot) { return ready_ && device_->IsPlaying(slot); }

std::string SoundSystem::VoiceCommand(std::string_view name, bool skipping) {
  std::string used(name);
  if (Var(6) != 0) {
    const std::string take = used + "X";
    // For example, with S006 set, "V001" becomes "V001X" when any archive holds that entry; the
    // test needs no device.
    if (SoundEntryExists(take)) used = take;
  }
  PlayVoice(used, skipping);
  return used;
}

void SoundSystem::PlayVoice(std::string_view name, bool skipping) {
  if (!skipping) PlaySoundByName(name);
  // The voice is remembered even while skipping, so replay works for skipped pages too.
  SetLastVoiceName(name);
}

void SoundSystem::EffectCommand(std::string_view name, bool skipping) {
  if (skipping && settings_.EFX_CUT != 0) return;
  // EffectCategory expects an upper-cased name, so a lower-case "seh2…" is tested correctly.
  const std::string upper = UpperCaseName(name);
  if (!EffectCategoryEnabled(upper, settings_.SE)) return;
  PlaySoundByName(upper);
}

void SoundSystem::LoopEffectCommand(std::string_view name) {
  std::string upper = UpperCaseName(name);
  if (!EffectCategoryEnabled(upper, settings_.SE)) return;
  // The category test runs before the offset, so it judges the name as given, not its level
  // variant.
  ApplyLoopLevelOffset(upper, settings_.SE_LVL);
  PlaySoundByName(upper);
}

}  // namespace tallow
