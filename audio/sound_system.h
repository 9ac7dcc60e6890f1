// The engine's sound: the eight slots and what fills them (voices, effects,
// interface sounds, animation sound), volumes, the sound commands and music.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "audio/byte_source.h"
#include "audio/music_stream.h"
#include "audio/pcm_stream.h"
#include "audio/sound_names.h"
#include "audio/sound_device.h"
#include "resources/archive_set.h"
#include "resources/settings.h"
#include "script/variables.h"

namespace tallow {

/// Which of the engine's windows has the focus.
enum class ActiveForm {
  None,      ///< another program is in front: the game is in the background
  Main,      ///< the main window
  SaveLoad,  ///< the save/load dialog
  Settings,  ///< the settings dialog
  Other,     ///< another dialog of the engine
};

/// What the sound system asks of the engine.
struct SoundHooks {
  /// The form in front now; an empty function means the main window.
  std::function<ActiveForm()> active_form;
  /// Called as a music stream starts (it decodes four seconds at once), so
  /// that the frame loop does not count that time against its pacing.
  std::function<void()> reset_frame_pacing;
};

/// Slot numbers and what they hold.
inline constexpr int kVoiceSlot = 0;      ///< voices (Ogg), plays once, Vol1
inline constexpr int kEffectSlot = 1;     ///< effects of qz_se0/qz_se1, once, Vol2
inline constexpr int kLoopEffectSlot = 2; ///< effects of qz_se2, looping, Vol2
inline constexpr int kMusicSlot = 3;      ///< the music ring, looping, Vol3 or the fade
inline constexpr int kMovieSoundSlot = 4; ///< the `movie` file's sound, once, Vol3
inline constexpr int kAnimSoundSlot = 5;  ///< animation sound, once, Vol3
// Slots 6 and 7 are never filled; they answer to Vol4.

/// Every operation but the name lookups does nothing until InitSound has
/// found a device (SoundReady), so the game runs silent without one.
/// Volumes are hundredths of a decibel (0 full level, user range -3000..0).
class SoundSystem {
 public:
  /// Keeps references: the archive indexes, the settings (CV1, CV2, SE_ENA,
  /// SE0..SE4, SE_LVL0..4, EFX_CUT, BGM_ENA, DirectSoundGlobal, Vol1..Vol4)
  /// and the variables (S003 track asked for, S005 track playing, S006
  /// names changed, S057 play-once state), all owned by the engine.
  /// `device` may be null (no sound at all).
  SoundSystem(const ArchiveSet& archives, const Settings& settings, Variables& vars, SoundDevice* device,
              SoundHooks hooks);

  // --- Start-up and volumes -------------------------------------------------

  /// Opens the device once; on success reads the master volume from it and
  /// sets SoundReady. Without a device it stays silent and says nothing more.
  void InitSound();
  bool SoundReady() const { return ready_; }

  /// The output volume: the device's master is set to kSilentVolume while
  /// muted, or while the game is in the background and DirectSoundGlobal is
  /// 0, else to MasterVolume. Then every filled slot gets its group's volume:
  /// 0 Vol1; 1, 2 Vol2; 3, 4, 5 the music volume (Vol3, or the fade level
  /// while music fades out); 6, 7 Vol4. Call it on every repaint, when a
  /// volume setting changes and when the window gains or loses the focus.
  void ApplyVolumes();
  /// Sets or clears the mute (the panic screen), then ApplyVolumes.
  void SetMuted(bool on);
  bool Muted() const { return muted_; }
  /// The master volume: read from the device at start-up, changed by the
  /// settings dialog's first track bar, never stored.
  int32_t MasterVolume() const { return master_volume_; }
  /// Sets the master volume, then ApplyVolumes.
  void SetMasterVolume(int32_t volume);

  // --- Playing by name ---------------------------------------------------------

  /// Plays a sound by entry name (compared without regard to case). Dropped
  /// unless the main window or the save/load dialog is in front (the name
  /// kSampleVoiceName always plays). With CV1 on, the voice archives
  /// qz_ogg3, qz_ogg2 (only with CV2 on) and qz_ogg1 are searched, a hit
  /// playing once in slot 0; then, with SE_ENA on, qz_se0 and qz_se1 (slot 1,
  /// once) and qz_se2 (slot 2, looping; the name becomes LoopEffectName). The
  /// first hit plays; a damaged entry plays nothing (a line on stderr) and
  /// leaves the slot as it was.
  void PlaySoundByName(std::string_view name);
  /// Whether any voice, wave or effect archive holds the name (works without
  /// a device).
  bool SoundEntryExists(std::string_view name) const;
  /// An interface sound; never while skipping.
  void PlayInterfaceSound(InterfaceSound sound, bool skipping);

  /// Decodes an Ogg entry and plays it once in `slot` (0..7) at Vol1 (Vol4
  /// for slots 6 and 7), replacing what the slot held. Each of these three
  /// returns whether the sound plays; an entry that does not decode, or
  /// would decode to more than the sound budget, leaves the slot as it was
  /// (a line on stderr naming the entry `name`, when given).
  bool PlayOggOneShot(std::span<const uint8_t> entry, int slot, std::string_view name = {});
  /// Decodes a block-coded WADY entry and plays it in `slot`: once in slot 1,
  /// looping in slot 2, at Vol2.
  bool PlayWadyOneShot(std::span<const uint8_t> entry, int slot, std::string_view name = {});
  /// An animation's sound track (byte-coded WADY, read whole by the caller):
  /// plays once in slot 5 at Vol2; silent while S057 is 2 or more.
  bool PlayStreamOneShot(std::span<const uint8_t> entry);

  /// A movie file's sound track, pulled from `source` as it plays through a
  /// ring in slot 4 (PcmStream) at the music volume (Vol3), replacing what
  /// the slot held. The source must stay valid until StopMovieSound. False
  /// without a device or for a format the device refuses.
  bool StartMovieSound(const PcmFormat& format, PcmStream::Source source);
  /// Refills the movie's ring; call it on every frame-loop pass of a movie.
  void PumpMovieSound();
  /// When the movie's sound ends, in ms from its start: INT64_MAX while its
  /// source still gives, 0 when no movie sound streams.
  int64_t MovieSoundEndMs() const;
  /// Stops and empties slot 4 and lets the movie's source go.
  void StopMovieSound();

  /// Each stops and empties its slots: 0; 2 (after emptying LoopEffectName);
  /// 5; all eight (the music stream is forgotten too).
  void StopVoice();
  void StopLoopEffect();
  void StopAnimSound();
  void StopAllSlots();
  /// Whether slot 0 or 1 is playing; false without a device.
  bool IsVoiceOrEffectPlaying();

  /// The effect last started in slot 2 (empty after StopLoopEffect); a saved
  /// game keeps it and plays it again with PlaySoundByName on load.
  const std::string& LoopEffectName() const { return loop_effect_name_; }
  /// The voice last asked for (at most kSoundNameMax bytes): the V key and
  /// the replay item play it again (ReplayLastVoice); saved with the game.
  const std::string& LastVoiceName() const { return last_voice_; }
  void SetLastVoiceName(std::string_view name) { last_voice_ = TruncateSoundName(name); }
  void ReplayLastVoice() { PlaySoundByName(last_voice_); }
  /// The name of what slot `slot` was last filled with ("" when empty), and
  /// whether it plays: for the state dump.
  const std::string& SlotName(int slot) const;
  bool SlotPlaying(int slot);

  // --- Commands ---------------------------------------------------------------

  /// `cv`: when S006 is set and `name` + "X" exists (SoundEntryExists), that
  /// take is used instead. Plays it unless skipping and remembers it as the
  /// last voice. Returns the name used, for the page's voice list and the
  /// backlog.
  std::string VoiceCommand(std::string_view name, bool skipping);
  /// The inline voice tag of the message text: as `cv` without the "X" rule.
  void PlayVoice(std::string_view name, bool skipping);
  /// `se`: dropped while skipping with EFX_CUT on; the name is upper-cased;
  /// an "SEH<d>" name is dropped while SE<d> is off. Loops if qz_se2 holds it.
  void EffectCommand(std::string_view name, bool skipping);
  /// `seloop`: as `se` without the skip rule, and a category-4 name takes its
  /// level variant (ApplyLoopLevelOffset with SE_LVL0..4) before it plays.
  void LoopEffectCommand(std::string_view name);

  // --- Music --------------------------------------------------------------------

  /// `music` n: n > 0 asks for track n, 0 stops, n < 0 fades out at step -n.
  /// S003 := the track (0 for a stop or fade). When it differs from S005: with
  /// BGM_ENA on the track starts (PlayMusic), fades or stops and S005 := the
  /// track; with BGM_ENA off a playing track stops and S005 := 0. The
  /// variables are kept even without a device.
  void MusicCommand(int32_t n);
  /// MusicCommand(0) then MusicCommand(S003 as it was), keeping S003: the
  /// music switch of the settings takes effect at once.
  void RestartMusic();
  /// Starts track n ("M%02d" of qz_bgm.tlw; a missing entry plays nothing).
  /// Unless the main window, the settings or the save/load dialog is in
  /// front, the start is deferred: StepDeferredMusic retries it.
  void PlayMusic(int32_t n);
  /// The deferred start, once a timer tick: a pending start is retried on
  /// every third call. A stop or fade request cancels it.
  void StepDeferredMusic();
  /// Streams the WADY entry at `offset` (`size` bytes) of the archive file
  /// `path` through slot 3 at Vol3, ending any music before it. False (and
  /// the previous music stopped) when the file cannot be opened or the entry
  /// is refused (MusicStream::Start; a line on stderr).
  bool StartMusicStream(const std::string& path, uint64_t offset, uint64_t size);
  /// Streams an animation's long sound track: the WADY entry at `offset`
  /// (`size` bytes) of the animation file, which stays the caller's and must
  /// stay open until StopStreamSound. Stops any music first.
  bool StartStreamSound(ByteSource& animation, uint64_t offset, uint64_t size);
  /// The music's timer work, first thing on every 55 ms tick: every eighth
  /// tick the master volume is set again; a fade moves on by its step and
  /// stops the music once it is below -3000; the ring is refilled; slots 3
  /// and 5 take the music volume.
  void PumpMusicStream();
  /// How long the music's tick work (PumpMusicStream, StepDeferredMusic)
  /// stays mere counting: the milliseconds before the ring needs a refill
  /// (negative: it has needed one for that long; INT32_MAX: no stream).
  /// std::nullopt while a fade runs or a deferred start counts down.
  std::optional<int32_t> MusicQuietMs() const;
  /// Stands for `ticks` calls of PumpMusicStream while MusicQuietMs has a
  /// value: the eighth-tick master-volume refresh falls as it would have and
  /// the music slots take the music volume; nothing is decoded.
  void SkipMusicTicks(uint32_t ticks);
  /// Fades the music out from its current volume, `step` (>= 1) hundredths
  /// of a decibel a tick.
  void FadeOutMusic(int32_t step);
  /// Stops a music stream (and cancels a deferred start).
  void StopMusicStream();
  /// Stops the animation sound stream; the animation file stays open.
  void StopStreamSound();

  /// The music's current volume, its fade level (0 = no fade) and the
  /// deferred start's countdown (0 = none pending): for tests and the dump.
  int32_t music_volume() const { return music_volume_; }
  int32_t fade_level() const { return fade_level_; }
  int deferred_countdown() const { return deferred_countdown_; }

 private:
  bool InFront(bool music) const;
  int32_t EffectiveMasterVolume() const;
  int32_t GroupVolume(int slot) const;
  /// Stops and replaces `slot` with `pcm`, then plays it from 0 at `volume`.
  bool FillSlot(int slot, const PcmFormat& format, std::vector<uint8_t> pcm, int32_t volume, bool loop);
  void ReleaseSlot(int slot);
  int32_t& Var(int index) { return vars_.S[index]; }

  const ArchiveSet& archives_;
  const Settings& settings_;
  Variables& vars_;
  SoundDevice* device_;
  SoundHooks hooks_;

  bool ready_ = false;
  bool muted_ = false;
  int32_t master_volume_ = 0;
  std::string loop_effect_name_;
  std::string last_voice_;
  std::array<std::string, kSoundSlotCount> slot_names_;

  MusicStream music_;
  PcmStream movie_sound_;
  int32_t music_volume_ = 0;
  int32_t fade_level_ = 0;
  int32_t fade_step_ = 0;
  uint32_t master_ticks_ = 0;
  int32_t deferred_track_ = 0;
  int deferred_countdown_ = 0;
};

}  // namespace tallow
