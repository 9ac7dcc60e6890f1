// tlw pack of movie folders: frames in name order or from frames.txt, the
// sound track, and the folders it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "apps/tlw/anim_source.h"
#include "audio/wady.h"
#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"
#include "resources/archive_index.h"
#include "tests/graphics/jpeg_test_support.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::MakeWav;
using tlw_test::Outcome;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;
using tlw_test::WriteText;

// Builds a w × h JPEG whose pixel bytes run level to level + 6 and repeat. Different levels
// therefore give different frame data to compare against.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t level) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint8_t>(level + i % 7);
  return test::EncodeJpeg(s);
}

// Packs `folder` into movies.tlw and reads entry `name` back.
struct Packed {
  // Result of tlw pack. The entry and anim stay empty when the pack fails or the entry is missing,
  // so callers check the status first.
  Outcome outcome;
  std::vector<uint8_t> entry;
  // The entry as ParseAnimEntry reads it, used with AnimFrameData and AnimSoundData to reach the
  // frames and the sound.
  AnimEntry anim;
};

Packed Pack(const TempFolder& dir, const std::string& input, const std::string& name) {
  Packed p;
  // Every call writes the same movies.tlw in dir, so a second call replaces the archive of the
  // first.
  p.outcome = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("movies.tlw"), input});
  if (p.outcome.status != 0) return p;
  const ArchiveIndex index = ReadArchiveIndex(dir.Sub("movies.tlw"), IndexFormat::Variable);
  // FindEntry gives a negative index for an absent name, and ReadEntry is only called on a found
  // entry.
  const int at = index.FindEntry(name);
  EXPECT_GE(at, 0) << name;
  if (at < 0 || !index.ReadEntry(at, p.entry)) return p;
  std::string error;
  EXPECT_TRUE(ParseAnimEntry(p.entry, p.anim, &error)) << error;
  return p;
}

TEST(TlwPackAnim, FramesInNameOrderBecomeKeyFramesOfTheDefaultPeriod) {
  TempFolder dir;
  const std::string movie = dir.Sub("src/intro.anim");
  std::filesystem::create_directories(movie);
  const std::vector<uint8_t> frames[] = {Jpeg(64, 48, 10), Jpeg(64, 48, 90), Jpeg(64, 48, 170)};
  // Written out of name order, with f01 given an upper-case .JPEG extension, so the frames must be
  // sorted by name and both extensions taken as JPEG.
  WriteBytes(movie + "/f02.jpg", frames[2]);
  WriteBytes(movie + "/f00.jpg", frames[0]);
  WriteBytes(movie + "/f01.JPEG", frames[1]);
  // Given as the folder itself (with a trailing slash) and found inside a folder.
  for (const std::string& input : {movie + "/", dir.Sub("src")}) {
    const Packed p = Pack(dir, input, "INTRO");
    ASSERT_EQ(p.outcome.status, 0) << p.outcome.err;
    // With no frames.txt the period is 33 and every frame is a key frame, type 0. The size comes
    // from the frames, 64 × 48, and there is no sound.
    EXPECT_EQ(p.anim.period, 33u);
    EXPECT_EQ(p.anim.width, 64u);
    EXPECT_EQ(p.anim.height, 48u);
    EXPECT_EQ(p.anim.sound_size, 0u);
    ASSERT_EQ(p.anim.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(p.anim.frames[i].type, 0);
      const std::span<const uint8_t> data = AnimFrameData(p.entry, p.anim, i);
      EXPECT_TRUE(std::equal(data.begin(), data.end(), frames[i].begin(), frames[i].end())) << i;
    }
  }
}

TEST(TlwPackAnim, FrameListGivesPeriodTypesPositionsAndTheSoundTrack) {
  TempFolder dir;
  const std::string movie = dir.Sub("op.anim");
  std::filesystem::create_directories(movie);
  const std::vector<uint8_t> key = Jpeg(80, 60, 20), part = Jpeg(16, 8, 200);
  WriteBytes(movie + "/a key.jpg", key);
  WriteBytes(movie + "/p.jpg", part);
  // The list has CRLF line ends, a # comment and a blank line, all of which are skipped. "a
  // key.jpg" shows that the file name is the rest of the line, spaces included. The 16 × 8 partial
  // frame at 64, 52 ends at 80, 60, exactly the key frame's size, so it just fits.
  WriteText(movie + "/frames.txt",
            "# the opening\r\nperiod 15\r\nkey a key.jpg\r\n\r\npartial 64 52 p.jpg\r\nresync\r\nkey a key.jpg\r\n");
  std::vector<int16_t> samples;
  for (int i = 0; i < 22050; ++i) samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
  // One second of mono 16-bit sound, which must come back through DecodeWadyByteSound with the
  // same 22050 samples.
  WriteBytes(movie + "/sound.wav", MakeWav(1, 22050, 16, samples));
  const Packed p = Pack(dir, movie, "OP");
  ASSERT_EQ(p.outcome.status, 0) << p.outcome.err;
  EXPECT_EQ(p.anim.period, 15u);
  ASSERT_EQ(p.anim.frames.size(), 4u);
  // Types follow the list: key 0, partial 1, resync 2, key 0.
  const uint16_t types[] = {0, 1, 2, 0};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.anim.frames[i].type, types[i]) << i;
  EXPECT_EQ(p.anim.frames[1].x, 64);
  EXPECT_EQ(p.anim.frames[1].y, 52);
  EXPECT_EQ(p.anim.frames[2].size, 0u) << "a resync frame carries no picture";
  const std::span<const uint8_t> again = AnimFrameData(p.entry, p.anim, 3);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), key.begin(), key.end())) << "a file named twice serves both";
  std::vector<int16_t> pcm;
  std::string error;
  ASSERT_TRUE(DecodeWadyByteSound(AnimSoundData(p.entry, p.anim), pcm, &error)) << error;
  EXPECT_EQ(pcm.size(), samples.size());
}

TEST(TlwPackAnim, BadMovieFoldersStopThePack) {
  struct Case {
    const char* what;
    const char* list;            // frames.txt, or nullptr for none
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const char* reason;
  };
  const std::vector<uint8_t> key = Jpeg(40, 30, 50);
  // Each case gets its own folder, and the pack must stop with status 1, name the reason on stderr
  // and leave no archive. In "outside", the 16-pixel-wide partial at x 30 ends at 46, past the
  // 40-pixel key frame. With two key frames and no list, a.jpg comes first by name, so b.jpg at 20
  // × 30 is the one reported. The damaged JPEG is the first 30 bytes of a good one.
  const Case cases[] = {
      {"no frames", nullptr, {}, "no frames"},
      {"a partial frame first", "partial 0 0 k.jpg\n", {{"k.jpg", key}}, "first frame must be a key frame"},
      {"a partial frame outside", "key k.jpg\npartial 30 0 k2.jpg\n", {{"k.jpg", key}, {"k2.jpg", Jpeg(16, 16, 1)}},
       "outside"},
      {"key frames of two sizes", nullptr, {{"a.jpg", key}, {"b.jpg", Jpeg(20, 30, 1)}}, "key frame of 20 x 30"},
      {"a missing file", "key nothere.jpg\n", {}, "nothere.jpg"},
      {"a damaged JPEG", nullptr, {{"a.jpg", std::vector<uint8_t>(key.begin(), key.begin() + 30)}}, "JPEG"},
      {"an unknown word", "frame a.jpg\n", {{"a.jpg", key}}, "line 1"},
      {"a period of 0", "period 0\n", {{"a.jpg", key}}, "period"},
      {"a damaged track", nullptr, {{"a.jpg", key}, {"sound.wav", {'R', 'I', 'F', 'F'}}}, "sound.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string movie = dir.Sub("m.anim");
    std::filesystem::create_directories(movie);
    if (c.list) WriteText(movie + "/frames.txt", c.list);
    for (const auto& [name, bytes] : c.files) WriteBytes(movie + "/" + name, bytes);
    const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("movies.tlw"), movie});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Sub("movies.tlw")));
  }
}

// Packs a movie folder holding `list` as frames.txt and the `files`; the pack must fail.
Outcome PackFailing(const std::string& list, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                    uint64_t sparse_size = 0) {
  TempFolder dir;
  const std::string movie = dir.Sub("m.anim");
  std::filesystem::create_directories(movie);
  WriteText(movie + "/frames.txt", list);
  for (const auto& [name, bytes] : files) WriteBytes(movie + "/" + name, bytes);
  // resize_file grows the empty big.jpg to sparse_size bytes, so a large file exists without the
  // test writing its contents.
  if (sparse_size > 0) {
    WriteBytes(movie + "/big.jpg", {});
    std::filesystem::resize_file(movie + "/big.jpg", sparse_size);
  }
  const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("movies.tlw"), movie});
  EXPECT_EQ(o.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("movies.tlw")));
  return o;
}

// What the player could not take is refused before a frame is read: big.jpg
// is no JPEG, so reading it would fail with another reason.
TEST(TlwPackAnim, MoviesLargerThanThePlayerTakesAreRefusedBeforeBeingRead) {
  std::string many = "key a.jpg\n";
  // One key line plus kAnimMaxFrames resync lines makes one frame more than the limit.
  for (size_t i = 0; i < tlw::kAnimMaxFrames; ++i) many += "resync\n";
  const Outcome frames = PackFailing(many, {{"a.jpg", Jpeg(8, 8, 1)}});
  EXPECT_NE(frames.err.find("more than 1048576 frames"), std::string::npos) << frames.err;

  // Eight frames of a 300 MB file: 2.4 GB, past what an archive entry holds.
  std::string big;
  for (int i = 0; i < 8; ++i) big += "key big.jpg\n";
  // 300 << 20 is 314572800 bytes. Eight key frames of that already come to 2516582400, past the
  // 2147483647 the message names.
  const Outcome bytes = PackFailing(big, {}, uint64_t{300} << 20);
  EXPECT_NE(bytes.err.find("the movie would take 2516582536 bytes, more than the 2147483647"), std::string::npos)
      << bytes.err;
}

// Words of frames.txt and the file names it gives reach the terminal with
// their control characters and stray bytes escaped, and cut when long.
TEST(TlwPackAnim, TextFromTheFolderIsShownEscapedAndCut) {
  const struct {
    const char* what;
    std::string list;
    const char* shown;
  } cases[] = {
      {"an escape sequence", "\x1b[31mframe a.jpg\n", "not \"\\x1B[31mframe\""},
      {"a file named with controls", "key \x1b]0;owned\x07.jpg\n", "\\x1B]0;owned\\x07.jpg: no such file"},
      {"a C1 control", "key \xc2\x9b" "31m.jpg\n", "\\xC2\\x9B31m.jpg"},
      {"bytes that are not UTF-8", "key \xff\xfe.jpg\n", "\\xFF\\xFE.jpg"},
      {"a 10 MB word", std::string(10'000'000, 'w') + "\n", "www... (10000000 bytes)\""},
  };
  // Every case fails for a reason that quotes text from the list: either an unknown word or a
  // missing file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = PackFailing(c.list, {});
    EXPECT_NE(o.err.find(c.shown), std::string::npos) << o.err.substr(0, 2000);
    // The error output must stay under 1000 bytes, so the 10 MB word has to be cut. None of the
    // raw bytes ESC, BEL, 0x9B or 0xFF may reach it unescaped.
    EXPECT_LT(o.err.size(), 1000u);
    for (const char raw : {'\x1b', '\x07', '\x9b', '\xff'}) EXPECT_EQ(o.err.find(raw), std::string::npos) << int{raw};
  }
}

TEST(TlwPackAnim, TheDemoMovieHoldsEveryFrameKindAndPlayableFrames) {
  const ArchiveIndex index =
      ReadArchiveIndex(std::string(TALLOW_BINARY_DIR) + "/demo-game/qz_anim.tlw", IndexFormat::Variable);
  const int at = index.FindEntry("SUNSET");
  ASSERT_GE(at, 0);
  std::vector<uint8_t> entry;
  ASSERT_TRUE(index.ReadEntry(at, entry));
  EXPECT_LT(entry.size(), 300u * 1024) << "the demo stays small";
  AnimEntry anim;
  std::string error;
  ASSERT_TRUE(ParseAnimEntry(entry, anim, &error)) << error;
  int kinds[3] = {0, 0, 0};
  // Counts frames by type: 0 key, 1 partial, 2 resync. Every picture frame is decoded to check
  // that its position plus its size stays inside the movie's width and height. Resync frames carry
  // no picture and are skipped.
  for (size_t i = 0; i < anim.frames.size(); ++i) {
    const AnimFrame& f = anim.frames[i];
    ASSERT_LT(f.type, 3) << i;
    ++kinds[f.type];
    if (f.type == 2) continue;
    Surface picture;
    ASSERT_TRUE(DecodeJpegPicture(AnimFrameData(entry, anim, i), picture, &error)) << i << ": " << error;
    EXPECT_LE(f.x + picture.width, static_cast<int>(anim.width)) << i;
    EXPECT_LE(f.y + picture.height, static_cast<int>(anim.height)) << i;
  }
  EXPECT_EQ(anim.frames[0].type, 0);
  // The demo must have a key frame first, more than one key frame, and at least one frame of each
  // other kind.
  EXPECT_GT(kinds[0], 1);
  EXPECT_GT(kinds[1], 0);
  EXPECT_GT(kinds[2], 0);
  std::vector<int16_t> pcm;
  EXPECT_TRUE(DecodeWadyByteSound(AnimSoundData(entry, anim), pcm, &error)) << error;
}

}  // namespace
}  // namespace tallow
