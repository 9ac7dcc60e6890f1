// WAV to WADY to WAV through tlw: the extracted sound is exactly what the
// WADY decoder gives for the packed entry, and that stays close to the input.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/wady.h"
#include "resources/archive_index.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::MakeWav;
using tlw_test::Outcome;
using tlw_test::ReadBytes;
using tlw_test::ReadWav16;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WavContent;
using tlw_test::WriteBytes;

// Interleaved frames in which each channel is a sine of 330 + 110 × channel Hz at a 22050 rate.
// Each sine is scaled by 0.6 + 0.4 × a 2 Hz sine, so the level swings between 0.2 and 1.0 of
// amplitude.
std::vector<int16_t> Tones(size_t frames, int channels, double amplitude) {
  std::vector<int16_t> s;
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(f) / 22050;
      s.push_back(static_cast<int16_t>(amplitude * std::sin(2 * M_PI * (330 + 110 * c) * t) *
                                       (0.6 + 0.4 * std::sin(2 * M_PI * 2 * t))));
    }
  }
  return s;
}

// Signal to noise ratio of `got` against `want`, in decibels.
double Snr(const std::vector<int16_t>& want, const std::vector<int16_t>& got) {
  // Compares only the first want.size() samples, so got must be at least as long; the caller
  // asserts equal sizes first. An exact match gives 200 instead of dividing by zero.
  double signal = 0, noise = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    signal += static_cast<double>(want[i]) * want[i];
    noise += static_cast<double>(want[i] - got[i]) * (want[i] - got[i]);
  }
  return noise == 0 ? 200 : 10 * std::log10(signal / noise);
}

struct SoundCase {
  const char* name;
  int channels;
  int bits;
  const char* coding;
  std::optional<uint32_t> smpl_loop;     // stored in the WAV file
  std::optional<uint32_t> option_loop;   // given as --loop
  uint32_t expected_loop;                // the loop frame the entry keeps (byte coding)
  // Lowest signal to noise ratio, in decibels, that the round trip must reach.
  double min_snr;
};

TEST(TlwSound, WavToWadyToWavStaysWithinTheCodingsQuantisation) {
  // Block coding keeps no loop. For byte coding, --loop beats a loop stored in the WAV, as in the
  // last case where 2000 wins over 1000.
  const SoundCase cases[] = {
      {"effect_mono", 1, 16, "block", {}, {}, 0, 40},
      {"effect_stereo", 2, 16, "block", {}, {}, 0, 40},
      {"effect_8bit", 1, 8, "block", {}, {}, 0, 40},
      {"music_mono", 1, 16, "byte", {}, 22050, 22050, 48},
      {"music_stereo_8bit", 2, 8, "byte", 30000, {}, 30000, 48},
      {"music_loop_option_wins", 1, 16, "byte", 1000, 2000, 2000, 48},
  };
  // Five seconds at 22050, which is 110250 frames.
  constexpr size_t kFrames = 22050 * 5;
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    std::vector<int16_t> input = Tones(kFrames, c.channels, 20000);
    if (c.bits == 8) {
      for (int16_t& s : input) s = static_cast<int16_t>((s >> 8) * 256);  // what an 8-bit file can hold
    }
    WriteBytes(dir.Sub("snd.wav"), MakeWav(c.channels, 22050, c.bits, input, c.smpl_loop));
    std::vector<std::string> args = {"pack", "--format", "variable", "--coding", c.coding, "-o", dir.Sub("a.tlw")};
    if (c.option_loop) args.insert(args.end(), {"--loop", std::to_string(*c.option_loop)});
    args.push_back(dir.Sub("snd.wav"));
    Outcome o = RunTlw(dir, args);
    ASSERT_EQ(o.status, 0) << o.err;
    o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
    ASSERT_EQ(o.status, 0) << o.err;

    const ArchiveIndex index = ReadArchiveIndex(dir.Sub("a.tlw"), IndexFormat::Variable);
    std::vector<uint8_t> entry;
    ASSERT_TRUE(index.ReadEntry(index.FindEntry("SND"), entry));
    std::vector<int16_t> decoded;
    std::string error;
    const bool byte_coding = std::string(c.coding) == "byte";
    ASSERT_TRUE(byte_coding ? DecodeWadyByteSound(entry, decoded, &error) : DecodeWadyBlockSound(entry, decoded, &error))
        << error;

    WavContent wav;
    ASSERT_TRUE(ReadWav16(ReadBytes(dir.Sub("out/SND.wav")), wav));
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_EQ(wav.rate, 22050u);
    // The extracted WAV must hold exactly the samples the WADY decoder gives for the stored entry.
    // Those samples must in turn be within min_snr of the input.
    EXPECT_EQ(wav.samples, decoded);
    ASSERT_EQ(wav.samples.size(), input.size());
    EXPECT_GE(Snr(input, wav.samples), c.min_snr);
    if (byte_coding) {
      EXPECT_EQ(wav.loop, c.expected_loop);
      o = RunTlw(dir, {"info", dir.Sub("a.tlw"), "snd"});
      EXPECT_NE(o.out.find("loop frame: " + std::to_string(c.expected_loop)), std::string::npos) << o.out;
    } else {
      EXPECT_FALSE(wav.loop.has_value());
    }
  }
}

TEST(TlwSound, MusicTooShortForTheStreamPacksWithANote) {
  TempFolder dir;
  // One second of music packed with byte coding, which gives a note but not a failure.
  WriteBytes(dir.Sub("m09.wav"), MakeWav(1, 22050, 16, Tones(22050, 1, 9000)));
  const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "--coding", "byte", "-o", dir.Sub("qz_bgm.tlw"),
                                 dir.Sub("m09.wav")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("shorter than four seconds"), std::string::npos) << o.err;
}

TEST(TlwSound, ALoopPointPastTheEndIsRefused) {
  TempFolder dir;
  WriteBytes(dir.Sub("m01.wav"), MakeWav(1, 22050, 16, Tones(1000, 1, 9000)));
  // The sound has frames 0 to 999, so a loop at 1000 lies past the end, and the pack must fail
  // with status 1 and write no archive.
  const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "--coding", "byte", "--loop", "1000", "-o",
                                 dir.Sub("qz_bgm.tlw"), dir.Sub("m01.wav")});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("past the end"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("qz_bgm.tlw")));
}

}  // namespace
}  // namespace tallow
