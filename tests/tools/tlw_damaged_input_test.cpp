// Damaged and foreign input: exit status 1, a message naming the file, and
// no output left behind; bad arguments give 2; every command has --help.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/png_file.h"
#include "resources/archive_writer.h"
#include "tests/graphics/jpeg_test_support.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::FilesIn;
using tlw_test::MakeWav;
using tlw_test::Outcome;
using tlw_test::Put16;
using tlw_test::Put32;
using tlw_test::ReadBytes;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;
using tlw_test::WriteText;

std::vector<uint8_t> ValidPng(const TempFolder& dir) {
  Surface s(16, 16);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint8_t>(i * 37);
  std::string error;
  EXPECT_TRUE(WritePng(dir.Sub("valid.png"), s, &error)) << error;
  return ReadBytes(dir.Sub("valid.png"));
}

// A black PNG: more than the free allowance of pixels, which packs to a
// few hundred bytes.
std::vector<uint8_t> PlainPng(const TempFolder& dir, int width, int height) {
  std::string error;
  EXPECT_TRUE(WritePng(dir.Sub("plain-source.png"), Surface(width, height), &error)) << error;
  std::vector<uint8_t> bytes = ReadBytes(dir.Sub("plain-source.png"));
  // The source is removed at once, so only valid.png, the case's file and old.tlw are in the
  // folder when the loop counts files.
  std::filesystem::remove(dir.Sub("plain-source.png"));
  return bytes;
}

// A WAV made valid, then changed by `edit`.
std::vector<uint8_t> EditedWav(const std::function<void(std::vector<uint8_t>&)>& edit) {
  // This is one channel of 100 16-bit samples at 22050 Hz, which makes 200 bytes of data. The
  // edits at offsets 20, 22, 24, 34 and 40 reach the format tag, channel count, rate, bit depth
  // and data size of the usual 44-byte RIFF header, as the expected reasons show.
  std::vector<uint8_t> wav = MakeWav(1, 22050, 16, std::vector<int16_t>(100, 1000));
  edit(wav);
  return wav;
}

// In half_frame.wav the data size becomes 201 and two bytes are appended, so the data fits in the
// file, yet 201 bytes is not a whole number of 2-byte frames. An empty reason matches any message,
// since find("") returns 0, so the two PNG cases check only that the file is named.
TEST(TlwDamagedInput, PackRefusesDamagedFilesAndWritesNothing) {
  TempFolder dir;
  const std::vector<uint8_t> png = ValidPng(dir);
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the message
  } cases[] = {
      {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), ""},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, ""},
      {"not_riff.wav", EditedWav([](auto& w) { w[0] = 'X'; }), "not a RIFF WAVE file"},
      {"short.wav", {'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
      {"no_fmt.wav", EditedWav([](auto& w) { w[12] = 'x'; }), "no \"fmt \" chunk"},
      {"float.wav", EditedWav([](auto& w) { w[20] = 3; }), "not integer PCM"},
      {"three_channels.wav", EditedWav([](auto& w) { w[22] = 3; }), "3 channels"},
      {"24bit.wav", EditedWav([](auto& w) { w[34] = 24; }), "24-bit samples"},
      {"zero_rate.wav", EditedWav([](auto& w) { w[24] = w[25] = w[26] = w[27] = 0; }), "a rate of 0"},
      {"data_past_end.wav", EditedWav([](auto& w) { w.resize(w.size() - 10); }), "runs past the end"},
      {"half_frame.wav", EditedWav([](auto& w) { w[40] = 201; w.push_back(0); w.push_back(0); }),
       "whole number of frames"},
      {"fake.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, "not a readable JPEG"},
      {"fake.ogg", {'O', 'g', 'g', 'S', 0, 2}, "cut short"},
      {"voice.ogg", {'R', 'I', 'F', 'F'}, "not an Ogg stream"},
      {"broken.anm", {1, 0, 0, 0}, "not an animation entry"},
      // The engine would refuse these; the tool refuses them cheaply too.
      {"scans.jpg", test::EmptyScansJpeg(256, 256, 3000), "more than 64 scans"},
      {"huge.jpg", test::EmptyScansJpeg(4096, 4096, 1), "may cost"},
      {"plain.png", PlainPng(dir, 1700, 1200), "would be refused"},
      {"wide.png", PlainPng(dir, 4097, 1), "larger than the engine draws"},
      {"latin1.txt", {'c', 'a', 'f', 0xE9, '\n'}, "line 1"},
      {"emoji.txt", {'o', 'k', '\n', 0xF0, 0x9F, 0x98, 0x80, '\n'}, "line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir.Sub(c.file), c.bytes);
    // Rewritten on every pass: an existing archive whose 8 bytes must still be there after the
    // refused pack.
    WriteBytes(dir.Sub("old.tlw"), {0, 0, 0, 0, 4, 0, 0, 0});
    const Outcome o =
        RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("old.tlw"), dir.Sub("valid.png"), dir.Sub(c.file)});
    // Status 1 marks damaged input, set apart from the 2 that bad arguments give.
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find(dir.Sub(c.file)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    // The archive that was there is untouched, and no temporary file is left.
    EXPECT_EQ(ReadBytes(dir.Sub("old.tlw")), (std::vector<uint8_t>{0, 0, 0, 0, 4, 0, 0, 0}));
    // Three files means valid.png, the case's file and old.tlw: no temporary archive and no new
    // output.
    EXPECT_EQ(FilesIn(dir.path()).size(), 3u);
    // Removing the case's file keeps the count at three for the next case.
    std::filesystem::remove(dir.Sub(c.file));
  }
  // A missing input fails the same way, and an archive that did not exist before is not created.
  const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("new.tlw"), dir.Sub("missing.wav")});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("no such file"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("new.tlw")));
}

TEST(TlwDamagedInput, ReadingCommandsRefuseFilesThatAreNoArchives) {
  TempFolder dir;
  std::vector<uint8_t> good;
  // Two small entries, A and B; the cut cases keep only the first 14 bytes of this archive, or all
  // of it but the last byte.
  ASSERT_TRUE(BuildVariableArchive({{"A", {1, 2, 3}}, {"B", {4}}}, 0, good, nullptr));
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text.tlw", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
      {"empty.tlw", {}},
      {"cut_index.tlw", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
      {"cut_data.tlw", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"huge_count.tlw", {0xFF, 0xFF, 0xFF, 0x7F, 8, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir.Sub(c.file), c.bytes);
    // Each of the three reading commands must refuse every case and name the file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", dir.Sub(c.file)}, {"info", dir.Sub(c.file), "A"},
          {"extract", dir.Sub(c.file), "-o", dir.Sub("out")}}) {
      const Outcome o = RunTlw(dir, args);
      EXPECT_EQ(o.status, 1) << args[0] << ": " << o.err;
      EXPECT_NE(o.err.find(dir.Sub(c.file)), std::string::npos) << args[0] << ": " << o.err;
      // Nothing reaches standard output, so no partial listing is printed before the failure.
      EXPECT_EQ(o.out, "") << args[0];
    }
    // extract does not create its output folder for an archive it refuses.
    EXPECT_FALSE(std::filesystem::exists(dir.Sub("out")));
  }
  EXPECT_EQ(RunTlw(dir, {"list", dir.Sub("missing.tlw")}).status, 1);
}

// Things that are not files to read: refused at once with the reason, never waited on.
TEST(TlwDamagedInput, FifosFoldersAndHugeFilesAreRefusedWithoutHanging) {
  TempFolder dir;
  for (const char* fifo : {"pipe.png", "pipe.wav", "pipe.bin", "pipe.tlw"}) {
    // Opening a FIFO that has no writer blocks, so these cases would hang a tool that opened them
    // before checking what they are.
    ASSERT_EQ(mkfifo(dir.Sub(fifo).c_str(), 0600), 0);
  }
  WriteBytes(dir.Sub("huge.bin"), {});
  // resize_file extends the empty file to 2 GiB plus one byte, just past the limit named in the
  // message, without writing the data.
  std::filesystem::resize_file(dir.Sub("huge.bin"), (uint64_t{2} << 30) + 1);  // sparse
  // A folder that carries an archive's extension.
  std::filesystem::create_directory(dir.Sub("folder.tlw"));
  const struct {
    std::vector<std::string> args;
    std::string file;
    const char* reason;
  } cases[] = {
      {{"pack", "--format", "variable", "-o", dir.Sub("new.tlw"), dir.Sub("pipe.png")}, "pipe.png", "not a regular file"},
      {{"pack", "--format", "variable", "-o", dir.Sub("new.tlw"), dir.Sub("pipe.wav")}, "pipe.wav", "not a regular file"},
      {{"pack", "--format", "variable", "-o", dir.Sub("new.tlw"), dir.Sub("pipe.bin")}, "pipe.bin", "not a regular file"},
      {{"pack", "--format", "variable", "-o", dir.Sub("new.tlw"), dir.Sub("huge.bin")}, "huge.bin", "larger than 2 GiB"},
      {{"list", dir.Sub("pipe.tlw")}, "pipe.tlw", "not a regular file"},
      {{"info", dir.Sub("pipe.tlw"), "A"}, "pipe.tlw", "not a regular file"},
      {{"extract", dir.Sub("pipe.tlw"), "-o", dir.Sub("out")}, "pipe.tlw", "not a regular file"},
      {{"list", dir.Sub("folder.tlw")}, "folder.tlw", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.file);
    const Outcome o = RunTlw(dir, c.args);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find(dir.Sub(c.file)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
  }
  // No pack or extract case left any output behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("new.tlw")));
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("out")));
}

// The archive is written through links (the atomic write replaces a link's
// target), so a link given as the archive is refused, as extract refuses one.
TEST(TlwDamagedInput, PackRefusesALinkAsTheArchive) {
  TempFolder dir;
  WriteBytes(dir.Sub("a.bin"), {1, 2, 3});
  WriteBytes(dir.Sub("victim"), {9});
  // One link points at an existing file and the other at a name that does not exist.
  std::filesystem::create_symlink(dir.Sub("victim"), dir.Sub("to-victim.tlw"));
  std::filesystem::create_symlink(dir.Sub("nowhere"), dir.Sub("dangling.tlw"));
  for (const char* link : {"to-victim.tlw", "dangling.tlw"}) {
    SCOPED_TRACE(link);
    const Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub(link), dir.Sub("a.bin")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(dir.Sub(link) + " is a symbolic link"), std::string::npos) << o.err;
    // The link itself is left in place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sub(link)));
  }
  // The linked-to file keeps its one byte, and no file appears at the dangling link's target.
  EXPECT_EQ(ReadBytes(dir.Sub("victim")), std::vector<uint8_t>{9});
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("nowhere")));
}

TEST(TlwDamagedInput, DamagedEntriesAreSkippedAndReported) {
  TempFolder dir;
  // A well-formed picture header over LZ data that ends after 1 of its 48 bytes.
  std::vector<uint8_t> picture(16, 0);
  picture[3] = 3;                 // 3 bytes a pixel
  picture[4] = 2;                 // 2 bytes of LZ data
  picture[12] = picture[14] = 4;  // 4 x 4
  picture.insert(picture.end(), {0x00, 0x05});
  std::vector<uint8_t> archive;
  // PIC is the second entry, after GOOD, so a failure on it must not undo GOOD.
  ASSERT_TRUE(BuildVariableArchive({{"GOOD", {7, 7}}, {"PIC", picture}}, 0, archive, nullptr));
  WriteBytes(dir.Sub("a.tlw"), archive);
  Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("\"PIC\""), std::string::npos) << o.err;
  // Only GOOD is written; the damaged PIC is left out and reported by its quoted name, and the
  // whole run ends with status 1.
  EXPECT_EQ(FilesIn(dir.Sub("out")), std::vector<std::string>{"GOOD.bin"});
}

TEST(TlwDamagedInput, BadArgumentsExitWithTwo) {
  TempFolder dir;
  WriteBytes(dir.Sub("a.bin"), {1});
  WriteBytes(dir.Sub("A.dat"), {2});
  WriteText(dir.Sub("s.txt"), "x\n");
  // Each case is a malformed command line: no command or an unknown one, a missing or unknown
  // option or value, a missing output or input, or too many operands. a.bin and A.dat differ only
  // in case and extension.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"pack", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "sideways", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "variable", dir.Sub("a.bin")},
      {"pack", "--format", "variable", "-o"},
      {"pack", "--format", "variable", "--coding", "zip", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "variable", "--loop", "5", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "variable", "--coding", "byte", "--loop", "-5", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "variable", "--name-width", "wide", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "variable", "--name-width", "1", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"pack", "--format", "fixed", "--script-key", "toolong", "-o", dir.Sub("x.tlw"), dir.Sub("s.txt")},
      {"pack", "--format", "variable", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin"), dir.Sub("A.dat")},
      {"pack", "--format", "variable", "--bogus", "-o", dir.Sub("x.tlw"), dir.Sub("a.bin")},
      {"list"},
      {"list", dir.Sub("a.bin"), dir.Sub("a.bin")},
      {"list", "--format", "round", dir.Sub("a.bin")},
      {"info", dir.Sub("a.bin")},
      {"extract", dir.Sub("a.bin")},
      {"extract", "-o", dir.Sub("out")},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    const Outcome o = RunTlw(dir, args);
    EXPECT_EQ(o.status, 2) << joined << "\n" << o.err;
    EXPECT_NE(o.err.find("usage"), std::string::npos) << joined << "\n" << o.err;
  }
  // Every case is refused before any work, so neither output path exists afterwards.
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("x.tlw")));
  EXPECT_FALSE(std::filesystem::exists(dir.Sub("out")));
}

TEST(TlwDamagedInput, EveryCommandExplainsItself) {
  TempFolder dir;
  for (const char* command : {"pack", "list", "info", "extract"}) {
    const Outcome o = RunTlw(dir, {command, "--help"});
    EXPECT_EQ(o.status, 0) << command;
    // rfind with position 0 can only match at the start, so each help text must begin with "usage:
    // tlw " and the command.
    EXPECT_EQ(o.out.rfind(std::string("usage: tlw ") + command, 0), 0u) << o.out;
  }
  const Outcome o = RunTlw(dir, {"--help"});
  EXPECT_EQ(o.status, 0);
  // The general help must name extract among the commands.
  EXPECT_NE(o.out.find("extract"), std::string::npos);
}

}  // namespace
}  // namespace tallow
