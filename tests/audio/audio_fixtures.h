// Sounds made in code for the audio tests: tones, Ogg Vorbis encoding with
// libvorbisenc, WADY effects and tracks, and a sound system on the headless
// device over archives written to a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "audio/wady_encoder.h"
#include "platform/headless/headless_mixer.h"
#include "resources/archive_index.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow::audio_test {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteVariableArchive;

/// `seconds` of a sine tone (interleaved; both sides alike), then `silence`
/// seconds of digital silence.
inline std::vector<int16_t> Tone(int channels, uint32_t rate, double seconds, double hz = 440.0,
                                 int amplitude = 12000, double silence = 0.0) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  const size_t quiet = static_cast<size_t>(silence * rate);
  std::vector<int16_t> out((frames + quiet) * channels, 0);
  for (size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(amplitude * std::sin(2.0 * M_PI * hz * f / rate));
    for (int c = 0; c < channels; ++c) out[f * channels + c] = v;
  }
  return out;
}

/// Encodes interleaved samples as an Ogg Vorbis stream (quality 0.4).
inline std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  std::vector<uint8_t> out;
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, static_cast<long>(rate), 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet id, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
  ogg_stream_packetin(&os, &id);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) append(page);

  const size_t frames = samples.size() / channels;
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) append(page);
      }
    }
  };
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min<size_t>(1024, frames - done);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t f = 0; f < n; ++f) {
      for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(done + f) * channels + c] / 32768.0f;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
    done += n;
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) append(page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

/// A block-coded WADY effect of `seconds` of tone.
inline std::vector<uint8_t> WadyEffect(double seconds, uint32_t rate = 8000, int channels = 1) {
  return EncodeWadyBlockSound(Tone(channels, rate, seconds), channels, rate).entry;
}

/// A sound system on the headless device over archives in a temporary
/// folder. Fill the archives (WriteArchive), then call Start().
struct SoundRig {
  TempFolder folder;
  ArchiveSet archives;
  Settings settings;
  Variables vars;
  HeadlessSoundDevice device;
  ActiveForm front = ActiveForm::Main;
  int pacing_resets = 0;
  std::unique_ptr<SoundSystem> sound;

  SoundRig() { settings.Vol = {0, 0, 0, 0}; }

  /// Writes archive `file` (e.g. "qz_se2.tlw") and reads its index into `index`.
  void WriteArchive(const std::string& file, const std::vector<ArchiveEntrySource>& entries, ArchiveIndex& index) {
    WriteVariableArchive(folder / file, entries);
    index = ReadArchiveIndex(folder / file, IndexFormat::Variable);
    ASSERT_EQ(index.Count, static_cast<int32_t>(entries.size()));
  }

  void Start() {
    SoundHooks hooks;
    hooks.active_form = [this] { return front; };
    hooks.reset_frame_pacing = [this] { ++pacing_resets; };
    sound = std::make_unique<SoundSystem>(archives, settings, vars, &device, std::move(hooks));
    sound->InitSound();
    ASSERT_TRUE(sound->SoundReady());
  }

  /// One 55 ms engine tick: the device plays on, then the timer's music work.
  void Tick() {
    device.Advance(55);
    sound->PumpMusicStream();
    sound->StepDeferredMusic();
  }

  const SoundMixer& mixer() const { return device.mixer(); }
};

}  // namespace tallow::audio_test
