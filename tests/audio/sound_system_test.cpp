// The slots and what fills them: which archive decides the slot and the
// looping, the enable switches, the window rule, replacement, volumes and
// the voice and effect commands.
#include "audio/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "audio/wady.h"
#include "tests/audio/audio_fixtures.h"

namespace tallow {
namespace {

using audio_test::EncodeOgg;
using audio_test::SoundRig;
using audio_test::Tone;
using audio_test::WadyEffect;

// A mono 22050 Hz Ogg tone. Only its length varies, so the tests can tell entries apart by the
// size of the decoded data.
std::vector<uint8_t> Voice(double seconds) { return EncodeOgg(Tone(1, 22050, seconds), 1, 22050); }

// Archives: voices in qz_ogg1 and qz_ogg2, one-shot effects in qz_se0,
// looped ones in qz_se2, a name only in a wave archive. "BOTH" is a voice
// and an effect; sounds differ in length so that tests can tell them apart.
class SoundSystemTest : public ::testing::Test {
 protected:
  // Each WriteArchive call stores its entries in a file in the rig's folder and fills the given
  // archive member. V0003 and V0003X form the pair for the alternative-name rule. SEH4RAIN1_C
  // exists only in the looped archive, as the target of the level variant. BROKEN is the damaged
  // effect.
  void SetUp() override {
    rig.WriteArchive("qz_ogg1.tlw",
                     {{"V0001", Voice(0.3)}, {"V0002", Voice(0.2)}, {"BOTH", Voice(0.25)}, {"SAMPLECV", Voice(0.1)},
                      {"V0003X", Voice(0.15)}, {"V0003", Voice(0.35)}},
                     rig.archives.ogg[0]);
    rig.WriteArchive("qz_ogg2.tlw", {{"V2ONLY", Voice(0.2)}}, rig.archives.ogg[1]);
    rig.WriteArchive("qz_se0.tlw",
                     {{"SE_ONCE", WadyEffect(0.5)}, {"SE_SHORT", WadyEffect(0.25)}, {"BOTH", WadyEffect(0.75)},
                      {"SEH2RAIN", WadyEffect(0.5)}, {"BROKEN", {'W', 'A', 'D', 'Y', 1, 2, 3}}},
                     rig.archives.se[0]);
    rig.WriteArchive("qz_se2.tlw",
                     {{"SE_LOOP", WadyEffect(0.5)}, {"SE_LOOP2", WadyEffect(0.25)}, {"SEH4RAIN1_C", WadyEffect(0.5)}},
                     rig.archives.se[2]);
    // WAVONLY sits only in a wave archive, and the slot table expects it to play nowhere.
    rig.WriteArchive("qz_wav1.tlw", {{"WAVONLY", WadyEffect(0.1)}}, rig.archives.wav[0]);
  }

  // The slot a name ended up in (-1: nowhere), from the slot names.
  int SlotOf(const std::string& name) {
    // Returns the first slot whose name matches. A cleared slot must report an empty name, or else
    // stale matches would count.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
      if (rig.sound->SlotName(slot) == name) return slot;
    }
    return -1;
  }

  SoundRig rig;
};

TEST_F(SoundSystemTest, TheArchiveDecidesSlotAndLooping) {
  struct Case {
    const char* name;
    int cv1, cv2, se_ena;
    int slot;  // -1: plays nowhere
    bool loops;
  };
  const Case cases[] = {
      {"V0001", 1, 1, 1, 0, false},
      {"v0001", 1, 1, 1, 0, false},  // names are found without regard to case
      {"V0001", 0, 1, 1, -1, false},
      {"V2ONLY", 1, 1, 1, 0, false},
      {"V2ONLY", 1, 0, 1, -1, false},
      {"SE_ONCE", 1, 1, 1, 1, false},
      {"SE_ONCE", 1, 1, 0, -1, false},
      {"SE_LOOP", 1, 1, 1, 2, true},
      {"BOTH", 1, 1, 1, 0, false},
      {"BOTH", 0, 1, 1, 1, false},  // voices off: the effect archive's take
      {"WAVONLY", 1, 1, 1, -1, false},
      {"NOWHERE", 1, 1, 1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " CV1 " + std::to_string(c.cv1) + " CV2 " + std::to_string(c.cv2) +
                 " SE_ENA " + std::to_string(c.se_ena));
    // The rig is started only once, so the settings changed between cases only take effect because
    // they are read at the moment a sound plays.
    rig.settings.CV1 = c.cv1;
    rig.settings.CV2 = c.cv2;
    rig.settings.SE_ENA = c.se_ena;
    if (!rig.sound) rig.Start();
    // After clearing every slot, the only filled slot is the one this case filled. The scan keeps
    // the highest filled slot.
    rig.sound->StopAllSlots();
    rig.sound->PlaySoundByName(c.name);
    int filled = -1;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
      if (rig.device.HasBuffer(slot)) filled = slot;
    }
    EXPECT_EQ(filled, c.slot);
    if (filled < 0) continue;
    EXPECT_TRUE(rig.device.IsPlaying(filled));
    // Whether a slot loops follows from the archive the entry came from: qz_se2 loops, and voices
    // and qz_se0 do not.
    EXPECT_EQ(rig.mixer().Looping(filled), c.loops);
  }
}

// The name is upper-cased before lookup. The slot and the looping still follow the archive: se on
// a looped entry fills the loop slot and loops, and seloop on a one-shot entry fills the effect
// slot once.
TEST_F(SoundSystemTest, EffectCommandsDoNotDecideLooping) {
  rig.Start();
  rig.sound->EffectCommand("se_loop", false);
  EXPECT_EQ(SlotOf("SE_LOOP"), kLoopEffectSlot);
  EXPECT_TRUE(rig.mixer().Looping(kLoopEffectSlot));
  EXPECT_EQ(rig.sound->LoopEffectName(), "SE_LOOP");

  rig.sound->LoopEffectCommand("se_once");
  EXPECT_EQ(SlotOf("SE_ONCE"), kEffectSlot);
  EXPECT_FALSE(rig.mixer().Looping(kEffectSlot));

  // StopLoopEffect clears only the loop slot and the remembered loop name.
  rig.sound->StopLoopEffect();
  EXPECT_EQ(rig.sound->LoopEffectName(), "");
  EXPECT_FALSE(rig.device.HasBuffer(kLoopEffectSlot));
  EXPECT_TRUE(rig.device.HasBuffer(kEffectSlot)) << "other slots untouched";
}

// Each pair shares a slot and differs in length, so a change in data size shows that the buffer
// really was replaced.
TEST_F(SoundSystemTest, ASoundReplacesTheSoundInItsSlot) {
  struct Case {
    const char* first;
    const char* second;
    int slot;
  };
  rig.Start();
  for (const Case& c : {Case{"V0001", "V0002", 0}, Case{"SE_ONCE", "SE_SHORT", 1}, Case{"SE_LOOP", "SE_LOOP2", 2}}) {
    rig.sound->PlaySoundByName(c.first);
    const size_t first_length = rig.mixer().Data(c.slot).size();
    // This moves the first sound's cursor 50 ms on, so a cursor of 0 afterwards shows that the new
    // sound started from its beginning.
    rig.device.Advance(50);
    rig.sound->PlaySoundByName(c.second);
    EXPECT_EQ(rig.sound->SlotName(c.slot), c.second);
    EXPECT_NE(rig.mixer().Data(c.slot).size(), first_length) << c.second;
    EXPECT_EQ(rig.device.Position(c.slot), 0u) << c.second << " starts from its beginning";
    EXPECT_TRUE(rig.device.IsPlaying(c.slot));
  }
}

TEST_F(SoundSystemTest, SoundsAreDroppedWhileTheGameIsNotInFront) {
  struct Case {
    ActiveForm front;
    const char* name;
    bool plays;
  };
  // Sounds play only while Main or SaveLoad is in front. SAMPLECV is the exception and plays with
  // any form in front, even with none.
  const Case cases[] = {
      {ActiveForm::Main, "V0001", true},      {ActiveForm::SaveLoad, "V0001", true},
      {ActiveForm::Settings, "V0001", false}, {ActiveForm::Other, "SE_ONCE", false},
      {ActiveForm::None, "V0001", false},     {ActiveForm::None, "SAMPLECV", true},
      {ActiveForm::Settings, "SAMPLECV", true},
  };
  rig.Start();
  for (const Case& c : cases) {
    rig.sound->StopAllSlots();
    rig.front = c.front;
    rig.sound->PlaySoundByName(c.name);
    EXPECT_EQ(SlotOf(c.name) >= 0, c.plays) << c.name << " with form " << static_cast<int>(c.front);
  }
}

TEST_F(SoundSystemTest, VoiceOrEffectPlayingFollowsTheDevice) {
  rig.Start();
  EXPECT_FALSE(rig.sound->IsVoiceOrEffectPlaying());
  // 0.2 s is still playing at 199 ms and has ended at 201 ms.
  rig.sound->PlaySoundByName("V0002");  // 0.2 s
  EXPECT_TRUE(rig.sound->IsVoiceOrEffectPlaying());
  rig.device.Advance(199);
  EXPECT_TRUE(rig.sound->IsVoiceOrEffectPlaying());
  rig.device.Advance(2);
  EXPECT_FALSE(rig.sound->IsVoiceOrEffectPlaying());
  rig.sound->PlaySoundByName("SE_LOOP");
  // Only the voice and one-shot effect slots count here; a sound in the loop effect slot does not.
  EXPECT_FALSE(rig.sound->IsVoiceOrEffectPlaying()) << "the looped slot does not count";
  rig.sound->PlaySoundByName("SE_SHORT");
  EXPECT_TRUE(rig.sound->IsVoiceOrEffectPlaying());
  rig.sound->StopAllSlots();
  EXPECT_FALSE(rig.sound->IsVoiceOrEffectPlaying());
}

TEST_F(SoundSystemTest, VolumesByGroupMuteAndBackground) {
  // Vol holds one volume per group. The voice slot takes Vol[0], and both effect slots take
  // Vol[1].
  rig.settings.Vol = {-100, -200, -300, -400};
  rig.Start();
  rig.sound->PlaySoundByName("V0001");
  rig.sound->PlaySoundByName("SE_ONCE");
  rig.sound->PlaySoundByName("SE_LOOP");
  EXPECT_EQ(rig.mixer().Volume(0), -100) << "started at its group's volume";
  EXPECT_EQ(rig.mixer().Volume(2), -200);

  rig.settings.Vol = {-1000, -1100, -1200, -1300};
  // ApplyVolumes changes the volumes of slots that are already playing, and it leaves the device's
  // master at 0.
  rig.sound->ApplyVolumes();
  EXPECT_EQ(rig.mixer().Volume(0), -1000);
  EXPECT_EQ(rig.mixer().Volume(1), -1100);
  EXPECT_EQ(rig.mixer().Volume(2), -1100);
  EXPECT_EQ(rig.device.MasterVolume(), 0);

  struct Case {
    bool muted;
    ActiveForm front;
    int direct_sound_global;
    int32_t master;
  };
  rig.sound->SetMasterVolume(-500);
  // Muting always silences the master. With nothing in front, the master goes silent unless
  // DirectSoundGlobal is set. With Other in front the master stays on, although new sounds are
  // dropped.
  for (const Case& c : {Case{false, ActiveForm::Main, 0, -500}, Case{true, ActiveForm::Main, 0, kSilentVolume},
                        Case{false, ActiveForm::None, 0, kSilentVolume}, Case{false, ActiveForm::None, 1, -500},
                        Case{false, ActiveForm::Other, 0, -500}, Case{true, ActiveForm::None, 1, kSilentVolume}}) {
    rig.front = c.front;
    rig.settings.DirectSoundGlobal = c.direct_sound_global;
    rig.sound->SetMuted(c.muted);
    EXPECT_EQ(rig.device.MasterVolume(), c.master)
        << "muted " << c.muted << " form " << static_cast<int>(c.front) << " global " << c.direct_sound_global;
  }
  // Muting changes only what goes to the device. The system's own master value stays as set, ready
  // to come back when unmuted.
  EXPECT_EQ(rig.sound->MasterVolume(), -500) << "muting leaves the master volume as it was";
}

TEST_F(SoundSystemTest, VoiceCommandTakesTheAlternativeWhenNamesChanged) {
  struct Case {
    const char* name;
    int names_changed;  // S006
    bool skipping;
    const char* used;
    bool plays;
  };
  // With S[6] set, the command uses name + "X" if that entry exists, and the plain name if it does
  // not. While skipping, the chosen name is still returned and remembered but nothing plays.
  const Case cases[] = {
      {"V0003", 0, false, "V0003", true},  {"V0003", 1, false, "V0003X", true},
      {"V0001", 1, false, "V0001", true},  // no "V0001X": the name stays
      {"V0003", 1, true, "V0003X", false},  // skipping: remembered, not played
  };
  rig.Start();
  for (const Case& c : cases) {
    rig.sound->StopAllSlots();
    rig.vars.S[6] = c.names_changed;
    EXPECT_EQ(rig.sound->VoiceCommand(c.name, c.skipping), c.used);
    EXPECT_EQ(rig.sound->LastVoiceName(), c.used);
    EXPECT_EQ(SlotOf(c.used) == kVoiceSlot, c.plays) << c.name;
  }
  rig.sound->StopAllSlots();
  // ReplayLastVoice plays the remembered name, including one that was skipped and never played.
  rig.sound->ReplayLastVoice();
  EXPECT_EQ(SlotOf("V0003X"), kVoiceSlot);
}

TEST_F(SoundSystemTest, EffectSwitchesCategoriesAndLevels) {
  struct Case {
    const char* what;
    bool loop_command;  // seloop rather than se
    const char* name;
    bool skipping;
    int efx_cut, se2, level0;
    const char* plays;  // entry that plays, "" for none
  };
  // The skipping flag reaches only EffectCommand, so seloop ignores it. SE[2] switches off
  // category 2 for both commands. SE_LVL[0] = 2 moves the last letter of seh4rain1_a two places,
  // from A to C. Only SEH4RAIN1_C exists, and se does not apply the variant.
  const Case cases[] = {
      {"se plays", false, "se_once", false, 1, 1, 0, "SE_ONCE"},
      {"se while skipping with EFX_CUT", false, "se_once", true, 1, 1, 0, ""},
      {"se while skipping without EFX_CUT", false, "se_once", true, 0, 1, 0, "SE_ONCE"},
      {"seloop ignores skipping", true, "se_loop", true, 1, 1, 0, "SE_LOOP"},
      {"category 2 off", false, "SEH2RAIN", false, 1, 0, 0, ""},
      {"category 2 off for seloop too", true, "seh2rain", false, 1, 0, 0, ""},
      {"category 2 on", false, "SEH2RAIN", false, 1, 1, 0, "SEH2RAIN"},
      {"level variant picks its entry", true, "seh4rain1_a", false, 1, 1, 2, "SEH4RAIN1_C"},
      {"without the level the entry is missing", true, "seh4rain1_a", false, 1, 1, 0, ""},
      {"se takes no level variant", false, "seh4rain1_a", false, 1, 1, 2, ""},
  };
  rig.Start();
  for (const Case& c : cases) {
    rig.sound->StopAllSlots();
    rig.settings.EFX_CUT = c.efx_cut;
    rig.settings.SE[2] = c.se2;
    rig.settings.SE_LVL[0] = c.level0;
    if (c.loop_command) {
      rig.sound->LoopEffectCommand(c.name);
    } else {
      rig.sound->EffectCommand(c.name, c.skipping);
    }
    const std::string expected = c.plays;
    int filled = -1;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
      if (rig.device.HasBuffer(slot)) filled = slot;
    }
    // An empty expected name means no slot may hold a buffer. Otherwise the entry must show up in
    // some slot.
    if (expected.empty()) {
      EXPECT_EQ(filled, -1) << c.what;
    } else {
      EXPECT_GE(SlotOf(expected), 0) << c.what;
    }
  }
}

TEST_F(SoundSystemTest, InterfaceSoundsAreSilentWhileSkipping) {
  // It is written before Start, as the fixture's archives are in SetUp.
  rig.WriteArchive("qz_se1.tlw", {{"SSE05", WadyEffect(0.1)}}, rig.archives.se[1]);
  rig.Start();
  // The save screen sound is the SSE05 entry of qz_se1.
  rig.sound->PlayInterfaceSound(InterfaceSound::SaveScreen, true);
  EXPECT_EQ(SlotOf("SSE05"), -1);
  rig.sound->PlayInterfaceSound(InterfaceSound::SaveScreen, false);
  EXPECT_EQ(SlotOf("SSE05"), kEffectSlot);
}

TEST_F(SoundSystemTest, DamagedSoundsPlayNothingAndLeaveTheSlot) {
  rig.Start();
  rig.sound->PlaySoundByName("SE_ONCE");
  testing::internal::CaptureStderr();
  rig.sound->PlaySoundByName("BROKEN");
  const std::string warning = testing::internal::GetCapturedStderr();
  // A damaged effect writes a warning naming it to stderr. It leaves the effect slot with its old
  // sound, still playing.
  EXPECT_NE(warning.find("effect BROKEN not played"), std::string::npos) << warning;
  EXPECT_EQ(rig.sound->SlotName(kEffectSlot), "SE_ONCE");
  EXPECT_TRUE(rig.device.IsPlaying(kEffectSlot));

  // None of these plays: junk Ogg bytes, an empty WADY entry, and a stream that is no more than
  // four bytes. The good voice is aimed at slot 9. Afterwards the voice and animation slots are
  // still empty, and the effect slot still holds SE_ONCE.
  rig.sound->PlayOggOneShot(std::vector<uint8_t>(300, 0x4F), kVoiceSlot);
  rig.sound->PlayWadyOneShot({}, kEffectSlot);
  rig.sound->PlayStreamOneShot(std::vector<uint8_t>{'W', 'A', 'D', 'Y'});
  rig.sound->PlayOggOneShot(Voice(0.1), 9);
  EXPECT_FALSE(rig.device.HasBuffer(kVoiceSlot));
  EXPECT_FALSE(rig.device.HasBuffer(kAnimSoundSlot));
  EXPECT_EQ(rig.sound->SlotName(kEffectSlot), "SE_ONCE");

  // An archive whose file has gone since its index was read.
  std::filesystem::remove(rig.folder / "qz_ogg1.tlw");
  rig.sound->PlaySoundByName("V0001");
  EXPECT_FALSE(rig.device.HasBuffer(kVoiceSlot));
}

TEST_F(SoundSystemTest, AnimationSoundPlaysOnceAndFollowsThePlayOnceSwitch) {
  rig.Start();
  // A byte-coded WADY track, half a second at 8000 Hz mono.
  const auto track = EncodeWadyByteSound(Tone(1, 8000, 0.5), 1, 8000);
  ASSERT_FALSE(track.entry.empty());
  rig.sound->PlayStreamOneShot(track.entry);
  ASSERT_TRUE(rig.device.IsPlaying(kAnimSoundSlot));
  EXPECT_FALSE(rig.mixer().Looping(kAnimSoundSlot));
  const auto data = rig.mixer().Data(kAnimSoundSlot);
  // The slot holds the encoder's reconstruction as 16-bit bytes, two per sample.
  EXPECT_EQ(data.size(), track.reconstruction.size() * 2);
  EXPECT_EQ(std::memcmp(data.data(), track.reconstruction.data(), data.size()), 0);

  // With S[57] at 2 the track still fills the slot, but every byte of it is zero.
  rig.vars.S[57] = 2;
  rig.sound->PlayStreamOneShot(track.entry);
  const auto silent = rig.mixer().Data(kAnimSoundSlot);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](uint8_t b) { return b == 0; }));
  rig.sound->StopAnimSound();
  EXPECT_FALSE(rig.device.HasBuffer(kAnimSoundSlot));
}

// A movie's track: streamed through its own slot at the music's volume; a
// format the device cannot take leaves the slot empty; stopping, or the
// stop of every slot, lets the source go.
TEST_F(SoundSystemTest, MovieSoundStreamsAtTheMusicVolume) {
  rig.settings.Vol = {-100, -200, -300, -400};
  rig.Start();
  int reads = 0;
  // The source counts its reads and always fills the whole span it is given, so the stream never
  // runs dry.
  const auto source = [&reads](std::span<uint8_t> pcm) {
    ++reads;
    std::fill(pcm.begin(), pcm.end(), uint8_t{0x11});
    return pcm.size();
  };
  EXPECT_EQ(rig.sound->MovieSoundEndMs(), 0);
  // 12-bit PCM is refused and the movie slot stays empty.
  EXPECT_FALSE(rig.sound->StartMovieSound(PcmFormat{44100, 2, 12}, source));
  EXPECT_FALSE(rig.device.HasBuffer(kMovieSoundSlot));
  ASSERT_TRUE(rig.sound->StartMovieSound(PcmFormat{44100, 2, 16}, source));
  EXPECT_TRUE(rig.device.IsPlaying(kMovieSoundSlot));
  // The movie slot takes Vol[2], the same volume as the music.
  EXPECT_EQ(rig.mixer().Volume(kMovieSoundSlot), -300);
  EXPECT_EQ(rig.sound->SlotName(kMovieSoundSlot), "movie");
  // The end time stays INT64_MAX as long as the source keeps giving data. Once the stream stops,
  // it goes back to 0.
  EXPECT_EQ(rig.sound->MovieSoundEndMs(), INT64_MAX) << "the source still gives";
  rig.sound->StopMovieSound();
  EXPECT_FALSE(rig.device.HasBuffer(kMovieSoundSlot));
  EXPECT_EQ(rig.sound->SlotName(kMovieSoundSlot), "");
  EXPECT_EQ(rig.sound->MovieSoundEndMs(), 0);

  ASSERT_TRUE(rig.sound->StartMovieSound(PcmFormat{44100, 2, 16}, source));
  // Stopping every slot also lets go of the movie source, so later pumping reads nothing from it.
  rig.sound->StopAllSlots();
  const int before = reads;
  rig.device.Advance(2000);
  rig.sound->PumpMovieSound();
  EXPECT_EQ(reads, before) << "a stopped stream reads nothing more";
  EXPECT_EQ(rig.sound->MovieSoundEndMs(), 0);
}

TEST(SoundSystemWithoutDevice, EverythingReturnsAndTheVariablesStillMove) {
  ArchiveSet archives;
  Settings settings;
  Variables vars;
  // The system is built with no device: sound is never ready and each call returns without playing
  // anything.
  SoundSystem sound(archives, settings, vars, nullptr, {});
  sound.InitSound();
  EXPECT_FALSE(sound.SoundReady());
  sound.PlaySoundByName("V0001");
  sound.EffectCommand("SE", false);
  sound.ApplyVolumes();
  sound.SetMuted(true);
  sound.PumpMusicStream();
  sound.StopAllSlots();
  sound.StopMusicStream();
  EXPECT_FALSE(sound.IsVoiceOrEffectPlaying());
  // Even without a device, the voice name is returned and remembered, and MusicCommand writes 4 to
  // S[3] and S[5].
  EXPECT_EQ(sound.VoiceCommand("V0001", false), "V0001");
  EXPECT_EQ(sound.LastVoiceName(), "V0001");
  sound.MusicCommand(4);
  EXPECT_EQ(vars.S[3], 4);
  EXPECT_EQ(vars.S[5], 4);
}

}  // namespace
}  // namespace tallow
