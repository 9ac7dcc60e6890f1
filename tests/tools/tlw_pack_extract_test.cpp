// tlw pack then tlw extract: pictures come back with the same pixels, scripts
// with the same text, JPEG, Ogg and animation entries with the same bytes.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/anim_entry.h"
#include "platform/png_file.h"
#include "resources/archive_index.h"
#include "resources/script_mask.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::FilesIn;
using tlw_test::Outcome;
using tlw_test::ReadBytes;
using tlw_test::ReadText;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;
using tlw_test::WriteText;

const std::string kDemo = std::string(TALLOW_SOURCE_DIR) + "/demo";

// Fills a surface of three bytes per pixel from rgb(x, y), storing the low byte first: 0x123456
// becomes the bytes 0x56, 0x34, 0x12.
Surface MakePicture(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = rgb(x, y);
      uint8_t* p = s.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return s;
}

TEST(TlwPackExtract, PicturesComeBackPixelForPixel) {
  uint32_t state = 7;
  // A linear congruential step on the captured state, where each pixel takes the top 24 bits of
  // the new state. The noise therefore depends on the surface being filled row by row.
  auto noise = [&](int, int) { return state = state * 1664525u + 1013904223u, state >> 8; };
  // The cases are chosen as edge cases: a single pixel, an odd width, one column 301 rows tall
  // that is white except every third row, a flat 800 × 600, noise, and three rows whose ramp of 0
  // to 254 sits in byte 0, 1 and 2 in turn, since x is shifted by 8 × y.
  const struct {
    const char* name;
    Surface picture;
  } cases[] = {
      {"one_pixel", MakePicture(1, 1, [](int, int) { return 0x123456u; })},
      {"odd_width", MakePicture(37, 5, [](int x, int y) { return static_cast<uint32_t>(x * 7 + y * 1000); })},
      {"tall_column", MakePicture(1, 301, [](int, int y) { return static_cast<uint32_t>(y % 3 ? 0xFFFFFF : y); })},
      {"flat", MakePicture(800, 600, [](int, int) { return 0x204080u; })},
      {"noise", MakePicture(123, 77, noise)},
      {"ramps", MakePicture(255, 3, [](int x, int y) { return static_cast<uint32_t>(x << (8 * y)); })},
  };
  TempFolder dir;
  std::vector<std::string> args = {"pack", "--format", "variable", "-o", dir.Sub("qz_gra.tlw")};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(WritePng(dir.Sub(std::string(c.name) + ".png"), c.picture, &error)) << error;
    // Each PNG becomes an entry named after its upper-cased stem, which extract writes back as
    // NAME.png.
    args.push_back(dir.Sub(std::string(c.name) + ".png"));
  }
  Outcome o = RunTlw(dir, args);
  ASSERT_EQ(o.status, 0) << o.err;
  o = RunTlw(dir, {"extract", dir.Sub("qz_gra.tlw"), "-o", dir.Sub("out")});
  ASSERT_EQ(o.status, 0) << o.err;
  for (const auto& c : cases) {
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Surface back;
    std::string error;
    ASSERT_TRUE(ReadPng(dir.Sub("out/" + upper + ".png"), back, &error)) << c.name << ": " << error;
    EXPECT_EQ(back.width, c.picture.width) << c.name;
    EXPECT_EQ(back.height, c.picture.height) << c.name;
    // Pixels must match exactly, so whatever stages the packer picks must lose nothing.
    EXPECT_TRUE(back.pixels == c.picture.pixels) << c.name;
  }
}

TEST(TlwPackExtract, ScriptsComeBackAsTheSameText) {
  // A case with an empty extracted expects the source back unchanged. The others show what extract
  // normalises: CRLF becomes LF, a leading BOM is dropped, and a missing final LF is added. The
  // empty script stays empty, with no LF added.
  const struct {
    const char* name;
    std::string source;
    std::string extracted;  // what extract writes: LF line ends, a final LF
  } cases[] = {
      {"story", "; 序章\n>灯子\n「こんにちは。」\n\\\n*gra A_HEYA 3\n", ""},
      {"blank_rows", "一行目\n\n\n四行目\n", ""},
      {"crlf", "ＣＲＬＦの行\r\n二行目\r\n", "ＣＲＬＦの行\n二行目\n"},
      {"bom_no_final_newline", "\xEF\xBB\xBF先頭に印\n最後の行", "先頭に印\n最後の行\n"},
      {"ascii_symbols", "!V001=V001+1;F005=1\n*if (V001>=3&F010=1) end\n", ""},
      {"empty", "", ""},
  };
  TempFolder dir;
  // The same key, AbC12, is given to pack and to extract.
  std::vector<std::string> args = {"pack", "--format", "fixed", "--script-key", "AbC12", "-o", dir.Sub("qz_data.tlw")};
  for (const auto& c : cases) {
    WriteText(dir.Sub(std::string(c.name) + ".txt"), c.source);
    args.push_back(dir.Sub(std::string(c.name) + ".txt"));
  }
  Outcome o = RunTlw(dir, args);
  ASSERT_EQ(o.status, 0) << o.err;
  o = RunTlw(dir, {"extract", "--script-key", "AbC12", dir.Sub("qz_data.tlw"), "-o", dir.Sub("out")});
  ASSERT_EQ(o.status, 0) << o.err;
  for (const auto& c : cases) {
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string expected = c.extracted.empty() ? c.source : c.extracted;
    EXPECT_EQ(ReadText(dir.Sub("out/" + upper + ".txt")), expected) << c.name;
  }
  // Stored as the engine reads it: masked Shift-JIS lines, each NUL-ended.
  const ArchiveIndex index = ReadArchiveIndex(dir.Sub("qz_data.tlw"), IndexFormat::Fixed);
  std::vector<uint8_t> entry;
  ASSERT_TRUE(index.ReadEntry(index.FindEntry("BLANK_ROWS"), entry));
  // The stored entry was masked with AbC12, and the test relies on applying the mask again with
  // that key to give back the plain bytes.
  ApplyScriptMask(entry, "AbC12");
  // The length 16 is passed because the expected bytes contain NULs, which would end a string
  // built from the literal alone.
  EXPECT_EQ(std::string(entry.begin(), entry.end()),
            std::string("\x88\xEA\x8D\x73\x96\xDA\0\0\0\x8E\x6C\x8D\x73\x96\xDA\0", 16));
}

TEST(TlwPackExtract, LookAlikeCharactersPackWithANote) {
  TempFolder dir;
  WriteText(dir.Sub("main.txt"), "一行目\n波〜ダッシュ—\n");  // U+301C and U+2014
  Outcome o = RunTlw(dir, {"pack", "--format", "fixed", "-o", dir.Sub("qz_data.tlw"), dir.Sub("main.txt")});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("line 2: a character is stored as its Shift-JIS look-alike"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("line 1"), std::string::npos) << o.err;
  o = RunTlw(dir, {"extract", dir.Sub("qz_data.tlw"), "-o", dir.Sub("out")});
  ASSERT_EQ(o.status, 0) << o.err;
  // Extract gives back the look-alikes, so these two characters do not survive the round trip
  // unchanged.
  EXPECT_EQ(ReadText(dir.Sub("out/MAIN.txt")), "一行目\n波～ダッシュ―\n");
}

TEST(TlwPackExtract, ScriptsReadWithTheWrongKeyAreNotTakenForText) {
  TempFolder dir;
  WriteText(dir.Sub("main.txt"), "テスト\n");
  // Packed with no --script-key, then extracted with a different key. Extract still exits 0,
  // writes the note, and keeps the entry as raw MAIN.bin instead of text.
  ASSERT_EQ(RunTlw(dir, {"pack", "--format", "fixed", "-o", dir.Sub("qz_data.tlw"), dir.Sub("main.txt")}).status, 0);
  const Outcome o = RunTlw(dir, {"extract", "--script-key", "wrong", dir.Sub("qz_data.tlw"), "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("no script with this key"), std::string::npos) << o.err;
  EXPECT_EQ(FilesIn(dir.Sub("out")), std::vector<std::string>{"MAIN.bin"});
}

TEST(TlwPackExtract, JpegOggAndAnimationEntriesKeepTheirBytes) {
  TempFolder dir;
  const std::vector<uint8_t> jpeg = ReadBytes(kDemo + "/pictures/a_yoru.jpg");
  const std::vector<uint8_t> ogg = ReadBytes(kDemo + "/sounds/voice/t0001.ogg");
  ASSERT_FALSE(jpeg.empty());
  ASSERT_FALSE(ogg.empty());
  // An animation entry built in memory with one key and one partial frame, both the demo JPEG.
  const AnimFrameSource frames[] = {{AnimFrameType::kKey, 0, 0, jpeg}, {AnimFrameType::kPartial, 8, 9, jpeg}};
  const std::vector<uint8_t> anim = WriteAnimEntry(33, 800, 600, frames, {});
  WriteBytes(dir.Sub("a_yoru.jpg"), jpeg);
  WriteBytes(dir.Sub("t0001.ogg"), ogg);
  WriteBytes(dir.Sub("op.anm"), anim);
  WriteBytes(dir.Sub("blob.dat"), {1, 2, 3});
  Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("a.tlw"), dir.Sub("a_yoru.jpg"),
                           dir.Sub("t0001.ogg"), dir.Sub("op.anm"), dir.Sub("blob.dat")});
  ASSERT_EQ(o.status, 0) << o.err;
  o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  ASSERT_EQ(o.status, 0) << o.err;
  // The JPEG, Ogg and animation come back byte for byte with their own extensions. blob.dat, whose
  // bytes are of no known kind, comes back as BLOB.bin, not under its source extension.
  EXPECT_EQ(ReadBytes(dir.Sub("out/A_YORU.jpg")), jpeg);
  EXPECT_EQ(ReadBytes(dir.Sub("out/T0001.ogg")), ogg);
  EXPECT_EQ(ReadBytes(dir.Sub("out/OP.anm")), anim);
  EXPECT_EQ(ReadBytes(dir.Sub("out/BLOB.bin")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(TlwPackExtract, NamedEntriesOnlyAndAnyLetterCase) {
  TempFolder dir;
  for (const char* name : {"one", "two", "three"}) WriteBytes(dir.Sub(std::string(name) + ".bin"), {9});
  ASSERT_EQ(RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("a.tlw"), dir.Sub("one.bin"),
                         dir.Sub("two.bin"), dir.Sub("three.bin")})
                .status,
            0);
  // Names after the archive pick which entries are written and match in any letter case, so TWO is
  // left out.
  Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "three", "One", "-o", dir.Sub("out")});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FilesIn(dir.Sub("out")), (std::vector<std::string>{"ONE.bin", "THREE.bin"}));
  // A single unknown name gives status 2 and a message quoting it, and nothing is written.
  o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "four", "-o", dir.Sub("out2")});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("no entry \"four\""), std::string::npos) << o.err;
  EXPECT_TRUE(FilesIn(dir.Sub("out2")).empty());
}

TEST(TlwPackExtract, AFolderStandsForTheFilesInIt) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Sub("src/deeper"));
  WriteBytes(dir.Sub("src/b.bin"), {2});
  WriteBytes(dir.Sub("src/a.bin"), {1});
  WriteBytes(dir.Sub("src/.hidden"), {3});
  WriteBytes(dir.Sub("src/deeper/c.bin"), {4});
  WriteBytes(dir.Sub("z.bin"), {5});
  Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("a.tlw"), dir.Sub("src"), dir.Sub("z.bin")});
  ASSERT_EQ(o.status, 0) << o.err;
  o = RunTlw(dir, {"list", dir.Sub("a.tlw")});
  ASSERT_EQ(o.status, 0) << o.err;
  // The folder stands for a.bin and b.bin in name order, placed where the folder stands among the
  // inputs, so A opens the listing and B comes before Z. The dot file and the subfolder's c.bin
  // are left out.
  EXPECT_LT(o.out.find("\nB "), o.out.find("\nZ ")) << o.out;
  EXPECT_EQ(o.out.rfind("A ", 0), 0u) << o.out;
  EXPECT_EQ(o.out.find("HIDDEN"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("C "), std::string::npos) << o.out;
}

TEST(TlwPackExtract, FormatOptionOverridesTheFileName) {
  TempFolder dir;
  WriteText(dir.Sub("main.txt"), "テスト\n");
  ASSERT_EQ(RunTlw(dir, {"pack", "--format", "fixed", "-o", dir.Sub("scripts.tlw"), dir.Sub("main.txt")}).status, 0);
  // Read as the variable format the fixed index makes no sense.
  EXPECT_EQ(RunTlw(dir, {"list", dir.Sub("scripts.tlw")}).status, 1);
  // With --format fixed the same file lists MAIN as a script.
  const Outcome o = RunTlw(dir, {"list", "--format", "fixed", dir.Sub("scripts.tlw")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("MAIN"), std::string::npos);
  EXPECT_NE(o.out.find("script"), std::string::npos);
}

}  // namespace
}  // namespace tallow
