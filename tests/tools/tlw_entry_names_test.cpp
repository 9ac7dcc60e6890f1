// Entry names come from archives we did not write: extract refuses every
// name that would lead outside the output folder and writes the others.
#include <gtest/gtest.h>

#include "resources/archive_writer.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::FilesIn;
using tlw_test::Outcome;
using tlw_test::ReadBytes;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;

TEST(TlwEntryNames, NamesThatLeaveTheOutputFolderAreRefused) {
  const char* hostile[] = {"../ESCAPE", "..", "SUB/FILE", "/ABSOLUTE", "\\WINDOWS", "SUB\\FILE",
                           "C:FILE",    "D:\\X", "A..B", "TAB\tNAME", ""};
  std::vector<ArchiveEntrySource> entries = {{"SAFE", {1}}, {"SAFE.NAME-2", {2}}};
  for (const char* name : hostile) entries.push_back({name, {3}});
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive(entries, 32, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  std::filesystem::create_directory(dir.Sub("nest"));
  const Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("nest/out")});
  EXPECT_EQ(o.status, 1);
  for (const char* name : hostile) {
    std::string shown = name;
    if (const size_t tab = shown.find('\t'); tab != std::string::npos) shown.replace(tab, 1, "\\x09");
    EXPECT_NE(o.err.find("entry \"" + shown + "\" refused"), std::string::npos) << name << "\n" << o.err;
  }
  EXPECT_EQ(FilesIn(dir.Sub("nest/out")), (std::vector<std::string>{"SAFE.NAME-2.bin", "SAFE.bin"}));
  EXPECT_EQ(FilesIn(dir.Sub("nest")), std::vector<std::string>{"out"});
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.tlw", "nest"}));
}

TEST(TlwEntryNames, TheFirstOfTwoEqualNamesIsTheOneWritten) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive({{"TWICE", {1}}, {"twice", {2}}}, 0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  const Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("appears twice"), std::string::npos) << o.err;
  EXPECT_EQ(ReadBytes(dir.Sub("out/TWICE.bin")), std::vector<uint8_t>{1});
}

TEST(TlwEntryNames, ShiftJisNamesBecomeUtf8FileNamesAndBack) {
  TempFolder dir;
  WriteBytes(dir.Sub("ソ表.bin"), {5});  // both trail bytes are 0x5C, a backslash in ASCII
  Outcome o = RunTlw(dir, {"pack", "--format", "variable", "-o", dir.Sub("a.tlw"), dir.Sub("ソ表.bin")});
  ASSERT_EQ(o.status, 0) << o.err;
  o = RunTlw(dir, {"list", dir.Sub("a.tlw")});
  EXPECT_NE(o.out.find("ソ表"), std::string::npos) << o.out;
  o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "ソ表", "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadBytes(dir.Sub("out/ソ表.bin")), std::vector<uint8_t>{5});
}

// Every entry reaches the folder under a name of its own, whatever the conversion to UTF-8 does:
// bytes that are not Shift-JIS are escaped, and names that still meet get a "~N".
TEST(TlwEntryNames, NamesThatConvertToOneFileNameAreAllWritten) {
  const struct {
    const char* stored;
    uint8_t content;
    const char* file;
  } entries[] = {
      {"\x87\x54", 1, "\xE2\x85\xA0.bin"},     // two codes of one character, "Ⅰ"
      {"\xFA\x4A", 2, "\xE2\x85\xA0~2.bin"},
      {"\xFD", 3, "%FD.bin"},                     // bytes that are no Shift-JIS at all
      {"\xFE", 4, "%FE.bin"},
      {"%FD", 5, "%FD~2.bin"},                     // a name that looks like an escape
      {"\x81\x20X", 6, "%81 X.bin"},               // a lead byte without its trail byte
  };
  std::vector<ArchiveEntrySource> sources;
  for (const auto& e : entries) sources.push_back({e.stored, {e.content}});
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive(sources, 0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  const Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 0) << o.err;
  for (const auto& e : entries) {
    EXPECT_EQ(ReadBytes(dir.Sub(std::string("out/") + e.file)), std::vector<uint8_t>{e.content}) << e.file;
  }
  EXPECT_EQ(FilesIn(dir.Sub("out")).size(), std::size(entries));
  EXPECT_NE(o.err.find("written as \xE2\x85\xA0~2.bin"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("written as %FD~2.bin"), std::string::npos) << o.err;
}

// A name is data from someone else's archive: it must not drive the terminal.
TEST(TlwEntryNames, ControlBytesInNamesAreShownEscaped) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive({{"ESC\x1B]0;OWNED\x07", {1}}, {"DEL\x7F", {2}}, {"\x83\x5C\x95\x5C", {3}},
                                    {"BAD\xFD", {4}}},
                                   0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  const Outcome list = RunTlw(dir, {"list", dir.Sub("a.tlw")});
  const Outcome info = RunTlw(dir, {"info", dir.Sub("a.tlw"), "DEL\x7F"});
  const Outcome extract = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  for (const std::string& text : {list.out, list.err, info.out, info.err, extract.out, extract.err}) {
    for (const char c : text) {
      EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) << text;
    }
  }
  EXPECT_NE(list.out.find("ESC\\x1B]0;OWNED\\x07"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("DEL\\x7F"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("ソ表"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("BAD\\xFD"), std::string::npos) << list.out;
  EXPECT_NE(info.out.find("DEL\\x7F"), std::string::npos) << info.out;
  EXPECT_NE(extract.err.find("\"DEL\\x7F\" refused"), std::string::npos) << extract.err;
}

// Extracted files are written through links; a link in the output folder would lead out of it.
TEST(TlwEntryNames, ALinkWhereAnEntryWouldGoIsNotFollowed) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildVariableArchive({{"A", {1}}, {"B", {2}}}, 0, archive, nullptr));
  TempFolder dir;
  WriteBytes(dir.Sub("a.tlw"), archive);
  WriteBytes(dir.Sub("victim"), {9});
  std::filesystem::create_directory(dir.Sub("out"));
  std::filesystem::create_symlink(dir.Sub("victim"), dir.Sub("out/A.bin"));
  const Outcome o = RunTlw(dir, {"extract", dir.Sub("a.tlw"), "-o", dir.Sub("out")});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("symbolic link"), std::string::npos) << o.err;
  EXPECT_EQ(ReadBytes(dir.Sub("victim")), std::vector<uint8_t>{9});
  EXPECT_EQ(ReadBytes(dir.Sub("out/B.bin")), std::vector<uint8_t>{2});
}

}  // namespace
}  // namespace tallow
