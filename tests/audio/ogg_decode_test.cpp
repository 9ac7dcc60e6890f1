// Ogg Vorbis voices: decoding streams made here with libvorbisenc, the
// trailing-silence trim, and damaged data that must never crash.
#include "audio/ogg_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/audio/audio_fixtures.h"

namespace tallow {
namespace {

using audio_test::EncodeOgg;
using audio_test::Tone;

double Rms(std::span<const uint8_t> pcm) {
  const size_t n = pcm.size() / 2;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int16_t v;
    std::memcpy(&v, pcm.data() + 2 * i, 2);
    sum += static_cast<double>(v) * v;
  }
  return n ? std::sqrt(sum / n) : 0.0;
}

TEST(OggDecode, GivesTheStreamsFormatLengthAndLevel) {
  struct Case {
    int channels;
    uint32_t rate;
    double seconds;
  };
  for (const Case& c : {Case{1, 22050, 0.5}, Case{2, 44100, 0.3}, Case{2, 8000, 1.0}, Case{1, 48000, 0.1}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz");
    const auto samples = Tone(c.channels, c.rate, c.seconds);
    const auto ogg = EncodeOgg(samples, c.channels, c.rate);
    ASSERT_FALSE(ogg.empty());
    DecodedPcm pcm;
    std::string error;
    ASSERT_TRUE(DecodeOggEntry(ogg, pcm, &error)) << error;
    EXPECT_EQ(pcm.format.rate, c.rate);
    EXPECT_EQ(pcm.format.channels, c.channels);
    EXPECT_EQ(pcm.format.bits, 16);
    EXPECT_EQ(pcm.bytes.size(), samples.size() * 2);
    const double expected = 12000 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(pcm.bytes), expected, expected * 0.1);
  }
}

// The stream with its last page's granule position (the total the decoder
// announces) set to `frames`, the page's checksum made good again.
std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> ogg, int64_t frames) {
  size_t last = ogg.size() - 4;
  while (std::memcmp(ogg.data() + last, "OggS", 4) != 0) --last;
  for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(frames) >> (8 * i));
  ogg_page page{};
  page.header = ogg.data() + last;
  page.header_len = 27 + ogg[last + 26];
  page.body = page.header + page.header_len;
  page.body_len = static_cast<long>(ogg.size() - last) - page.header_len;
  ogg_page_checksum_set(&page);
  return ogg;
}

TEST(OggDecode, TheAnnouncedLengthIsCheckedNotTrusted) {
  // Twenty seconds of 22050 Hz mono: 882,000 bytes of PCM in Ogg pages of a
  // few kilobytes (the decoder measures a stream of one audio page by that
  // page alone, so it needs more than one).
  const auto ogg = EncodeOgg(Tone(1, 22050, 20.0), 1, 22050);
  ASSERT_FALSE(ogg.empty());
  DecodedPcm pcm;
  pcm.bytes = {1, 2, 3};
  std::string error;
  // 63 million frames: 126 MB of PCM promised by 27 KB.
  EXPECT_FALSE(DecodeOggEntry(WithLastGranule(ogg, 63'000'000), pcm, &error));
  EXPECT_NE(error.find("may decode to"), std::string::npos) << error;
  EXPECT_EQ(pcm.bytes.size(), 3u);

  // A total within the free minute but far past the data: the sound is as
  // long as its data, and nothing of the promise is kept with it.
  ASSERT_TRUE(DecodeOggEntry(WithLastGranule(ogg, 2'000'000), pcm, &error)) << error;
  EXPECT_LE(pcm.bytes.size(), 882000u + 4096);
  EXPECT_EQ(pcm.bytes.capacity(), pcm.bytes.size());
}

TEST(OggDecode, TrimsTrailingSilenceOfLongSoundsOnly) {
  // 1 s of tone and 0.5 s of silence at 22050 Hz mono: 66150 bytes, of which
  // the tone's 44100 stay (with the codec's short tail after it).
  const auto long_ogg = EncodeOgg(Tone(1, 22050, 1.0, 440.0, 12000, 0.5), 1, 22050);
  DecodedPcm pcm;
  std::string error;
  ASSERT_TRUE(DecodeOggEntry(long_ogg, pcm, &error)) << error;
  EXPECT_GE(pcm.bytes.size(), 44100u);
  EXPECT_LT(pcm.bytes.size(), 44100u + 4096u);

  // 28800 bytes, mostly silence: at or under 30000 bytes nothing is trimmed.
  const auto short_ogg = EncodeOgg(Tone(1, 8000, 0.2, 440.0, 12000, 1.6), 1, 8000);
  ASSERT_TRUE(DecodeOggEntry(short_ogg, pcm, &error)) << error;
  EXPECT_EQ(pcm.bytes.size(), 28800u);
}

TEST(OggDecode, TrimRule) {
  struct Case {
    const char* what;
    size_t length;
    size_t silent_tail;  // zero bytes at the end; the rest is 0x11
    size_t expected;
  };
  const Case cases[] = {
      {"last 20000 of 40004 silent", 40004, 20000, 20004},
      {"30000 bytes are never trimmed", 30000, 20000, 30000},
      {"30004 bytes all silent: down to half", 30004, 30004, 15000},
      {"no silence", 50000, 0, 50000},
      {"a 2-byte tail of silence is not a whole group", 40002, 2, 40002},
      {"silence longer than half stops at half", 60000, 50000, 30000},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pcm(c.length, 0x11);
    std::fill(pcm.end() - static_cast<std::ptrdiff_t>(c.silent_tail), pcm.end(), 0);
    EXPECT_EQ(TrimmedPcmLength(pcm), c.expected) << c.what;
  }
  // A nonzero byte anywhere in the last group keeps it.
  std::vector<uint8_t> pcm(40000, 0);
  pcm[39998] = 1;
  EXPECT_EQ(TrimmedPcmLength(pcm), 40000u);
}

TEST(OggDecode, DamagedDataIsRefusedOrCutShortWithoutCrashing) {
  const auto good = EncodeOgg(Tone(2, 22050, 0.5), 2, 22050);
  ASSERT_GT(good.size(), 1000u);
  auto flipped = good;
  for (size_t i = good.size() / 3; i < good.size(); i += 97) flipped[i] ^= 0x5A;
  auto broken_header = good;
  for (size_t i = 28; i < 60; ++i) broken_header[i] = 0xFF;
  std::vector<uint8_t> oggs_then_garbage = {'O', 'g', 'g', 'S'};
  oggs_then_garbage.resize(5000, 0x33);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool must_refuse;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"OggS then garbage", oggs_then_garbage, true},
      {"header pages damaged", broken_header, true},
      {"first 40 bytes", {good.begin(), good.begin() + 40}, true},
      {"first half", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}, false},
      {"bytes flipped in the audio pages", flipped, false},
  };
  for (const Case& c : cases) {
    DecodedPcm pcm;
    pcm.bytes = {1, 2, 3};
    std::string error;
    const bool ok = DecodeOggEntry(c.bytes, pcm, &error);
    if (c.must_refuse) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_EQ(pcm.bytes.size(), 3u) << c.what << ": output untouched";
    } else if (ok) {
      EXPECT_LE(pcm.bytes.size(), size_t{22050} * 2 * 2) << c.what;
      EXPECT_EQ(pcm.bytes.size() % 4, 0u) << c.what << ": whole frames";
    }
  }
}

}  // namespace
}  // namespace tallow
