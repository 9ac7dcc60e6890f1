// tlw list and tlw info: the kind of every entry guessed from its bytes, the
// header fields of each kind, and the demo game's archives as built.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "audio/wady_encoder.h"
#include "graphics/anim_entry.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/png_file.h"
#include "resources/archive_writer.h"
#include "resources/script_mask.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::Outcome;
using tlw_test::ReadBytes;
using tlw_test::ReadText;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;

const std::string kDemo = std::string(TALLOW_SOURCE_DIR) + "/demo";
const std::string kDemoGame = std::string(TALLOW_BINARY_DIR) + "/demo-game";

// name -> kind, from the lines of `tlw list`.
std::map<std::string, std::string> ListedKinds(const std::string& out) {
  // Each line of `tlw list` is read as name, offset and size separated by white space. The rest of
  // the line, after leading spaces, is the kind, so a two-word kind such as "packed picture" stays
  // whole. A later line with the same name replaces the earlier one, and a blank line would add an
  // empty name with an empty kind.
  std::map<std::string, std::string> kinds;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, offset, size;
    fields >> name >> offset >> size;
    std::string kind;
    std::getline(fields >> std::ws, kind);
    kinds[name] = kind;
  }
  return kinds;
}

// Returns the braced byte list it is given as a vector, so a literal such as {'j', 'u', 'n', 'k'}
// can stand where an entry's bytes are expected.
std::vector<uint8_t> Entry(std::vector<uint8_t> v) { return v; }

TEST(TlwListInfo, KindsAreGuessedFromTheContent) {
  // One entry of each kind tlw tells apart, plus four ASCII bytes and an empty entry, which both
  // must come out as "other". The sound encoders take the samples, a channel count and a rate, so
  // SE is one channel and M01 two channels, both at 22050.
  Surface picture(3, 2);
  const std::vector<int16_t> samples(44100, 100);
  const std::vector<uint8_t> jpeg = ReadBytes(kDemo + "/pictures/a_misaki.jpg");
  const AnimFrameSource frame[] = {{AnimFrameType::kKey, 0, 0, jpeg}};
  const std::vector<ArchiveEntrySource> entries = {
      {"PIC", EncodePackedPicture(picture)},
      {"BG", jpeg},
      {"SE", EncodeWadyBlockSound(samples, 1, 22050).entry},
      {"M01", EncodeWadyByteSound(samples, 2, 22050).entry},
      {"V1", ReadBytes(kDemo + "/sounds/voice/t0002.ogg")},
      {"OP", WriteAnimEntry(15, 800, 600, frame, {})},
      {"JUNK", Entry({'j', 'u', 'n', 'k'})},
      {"EMPTY", {}},
  };
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive(entries, 0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("mixed.tlw"), archive);
  const Outcome o = RunTlw(dir, {"list", dir.Sub("mixed.tlw")});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::map<std::string, std::string> expected = {
      {"PIC", "packed picture"}, {"BG", "JPEG"},     {"SE", "WADY block"}, {"M01", "WADY byte"},
      {"V1", "Ogg"},             {"OP", "animation"}, {"JUNK", "other"},    {"EMPTY", "other"}};
  // Every entry must be listed, with no extra names, and each kind must match in full.
  EXPECT_EQ(ListedKinds(o.out), expected) << o.out;

  // In a script archive, text that unmasks with the key is a script.
  std::vector<uint8_t> scripts;
  // The script text is built with an explicit length of four because it holds NUL bytes, which
  // would otherwise end the string at the first one.
  ASSERT_TRUE(BuildFixedArchive({{"MAIN", MaskScript(std::string("a\0b\0", 4), kDefaultScriptKey)},
                                 {"DATA", Entry({0x01, 0x02, 0x03})}},
                                scripts, nullptr));
  WriteBytes(dir.Sub("qz_data.tlw"), scripts);
  // Listed without --format. FormatOptionOverridesTheFileName shows scripts.tlw being read as the
  // variable format unless --format fixed is given, so here the file name is what lets the fixed
  // index written above be read.
  const Outcome s = RunTlw(dir, {"list", dir.Sub("qz_data.tlw")});
  ASSERT_EQ(s.status, 0) << s.err;
  // DATA sits in the same script archive but does not unmask to text, so it is "other".
  EXPECT_EQ(ListedKinds(s.out), (std::map<std::string, std::string>{{"MAIN", "script"}, {"DATA", "other"}}));
}

TEST(TlwListInfo, InfoShowsTheHeaderFieldsOfEachKind) {
  Surface picture(5, 3);
  // Two channels of 30000 frames each, so SE at 11025 frames per second lasts 30000 / 11025 =
  // 2.7210... seconds, which info prints as 2.721.
  const std::vector<int16_t> samples(2 * 30000, 500);
  const std::vector<uint8_t> jpeg = ReadBytes(kDemo + "/pictures/a_misaki.jpg");
  const AnimFrameSource frames[] = {{AnimFrameType::kKey, 0, 0, jpeg}, {AnimFrameType::kPartial, 1, 2, jpeg},
                                    {AnimFrameType::kResync, 0, 0, jpeg}};
  WadyByteOptions music;
  music.loop_frame = 7000;
  // PIC has run-length on and delta off, M02 has a loop frame of 7000, and OP holds one key, one
  // partial and one resync frame; each expected line below traces back to one of these choices.
  const std::vector<ArchiveEntrySource> entries = {
      {"PIC", EncodePackedPicture(picture, {.run_length = true, .delta = false})},
      {"BG", jpeg},
      {"SE", EncodeWadyBlockSound(samples, 2, 11025).entry},
      {"M02", EncodeWadyByteSound(samples, 2, 22050, music).entry},
      {"V1", ReadBytes(kDemo + "/sounds/voice/t0002.ogg")},
      {"OP", WriteAnimEntry(33, 800, 600, frames, {})},
  };
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive(entries, 0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  const struct {
    const char* entry;
    std::vector<std::string> lines;
  } cases[] = {
      {"pic", {"kind: packed picture", "width: 5", "height: 3", "stages: LZ + run-length\n"}},
      {"bg", {"kind: JPEG", "width: 800", "height: 600"}},
      {"se", {"kind: WADY block", "coding: block", "channels: 2", "rate: 11025", "frames: 30000", "seconds: 2.721"}},
      {"m02", {"kind: WADY byte", "channels: 2", "rate: 22050", "frames: 30000", "loop frame: 7000"}},
      {"v1", {"kind: Ogg", "channels: 1", "rate: 22050"}},
      {"op", {"kind: animation", "frames: 3", "period: 33 (33333 microseconds)", "key / partial / resync frames: 1 / 1 / 1"}},
  };
  // Entries are asked for in lower case while the archive holds upper-case names, so info must
  // match names in any letter case. Each expected line is searched for as a substring, so order
  // and extra lines go unchecked. The newline after the PIC stages makes that line end there, so
  // any further stage on it would fail the match.
  for (const auto& c : cases) {
    const Outcome o = RunTlw(dir, {"info", dir.Sub("a.tlw"), c.entry});
    EXPECT_EQ(o.status, 0) << c.entry << ": " << o.err;
    for (const std::string& line : c.lines) EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  }
  // An entry that is not in the archive gives exit status 2, as extract does for an unknown entry
  // name.
  const Outcome missing = RunTlw(dir, {"info", dir.Sub("a.tlw"), "nothing"});
  EXPECT_EQ(missing.status, 2);
}

// The source files of one demo archive, and the kind every entry must have.
struct DemoArchive {
  // Archive file name inside the built demo game.
  const char* archive;
  // Folder under demo holding the sources; only its own files are read, not those of subfolders.
  const char* folder;
  // Extension of the sources, dot included, compared case-sensitively.
  const char* extension;
  const char* kind;
};

const DemoArchive kDemoArchives[] = {
    {"qz_data.tlw", "scripts", ".txt", "script"},       {"qz_gra.tlw", "pictures", ".png", "packed picture"},
    {"qz_gjp.tlw", "pictures", ".jpg", "JPEG"},         {"qz_se0.tlw", "sounds/se", ".wav", "WADY block"},
    {"qz_se2.tlw", "sounds/loop", ".wav", "WADY block"}, {"qz_bgm.tlw", "sounds/bgm", ".wav", "WADY byte"},
    {"qz_ogg1.tlw", "sounds/voice", ".ogg", "Ogg"},
};

TEST(TlwDemoGame, ListShowsEveryEntryOfEveryArchiveWithItsKind) {
  TempFolder dir;
  for (const DemoArchive& a : kDemoArchives) {
    std::map<std::string, std::string> expected;
    // The expected names are the upper-cased stems of the matching sources, so the archive must
    // hold exactly one entry per source file and nothing else.
    for (const auto& e : std::filesystem::directory_iterator(kDemo + "/" + a.folder)) {
      if (e.path().extension() != a.extension) continue;
      std::string name = e.path().stem().string();
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      expected[name] = a.kind;
    }
    // An empty expectation would let an empty listing pass.
    ASSERT_FALSE(expected.empty()) << a.archive;
    const Outcome o = RunTlw(dir, {"list", kDemoGame + "/" + a.archive});
    ASSERT_EQ(o.status, 0) << a.archive << ": " << o.err;
    EXPECT_EQ(ListedKinds(o.out), expected) << a.archive;
  }
}

TEST(TlwDemoGame, PicturesAndScriptsComeBackAsTheirSources) {
  TempFolder dir;
  for (const char* archive : {"qz_gra.tlw", "qz_data.tlw"}) {
    // Both archives extract into one folder, the pictures as PNG and the scripts as .txt, under
    // upper-case names.
    const Outcome o = RunTlw(dir, {"extract", kDemoGame + "/" + archive, "-o", dir.Sub("out")});
    ASSERT_EQ(o.status, 0) << archive << ": " << o.err;
  }
  int compared = 0;
  for (const auto& e : std::filesystem::directory_iterator(kDemo + "/pictures")) {
    if (e.path().extension() != ".png") continue;
    std::string name = e.path().stem().string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Surface source, back;
    std::string error;
    ASSERT_TRUE(ReadPng(e.path().string(), source, &error)) << error;
    ASSERT_TRUE(ReadPng(dir.Sub("out/" + name + ".png"), back, &error)) << name << ": " << error;
    EXPECT_EQ(back.width, source.width) << name;
    // Compared on decoded pixels, not on PNG bytes, so the PNG encoding itself may differ.
    EXPECT_TRUE(back.pixels == source.pixels) << name;
    ++compared;
  }
  // Every file of the scripts folder is compared, whatever its extension. Extract writes LF line
  // ends and a final LF, so the demo scripts must already be in that form to match.
  for (const auto& e : std::filesystem::directory_iterator(kDemo + "/scripts")) {
    std::string name = e.path().stem().string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ReadText(dir.Sub("out/" + name + ".txt")), ReadText(e.path().string())) << name;
    ++compared;
  }
  // More than ten comparisons in all, so both folders must have turned up files.
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace tallow
