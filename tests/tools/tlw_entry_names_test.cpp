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
    EXPECT_NE(o.err.find("entry \"" + std::string(name) + "\" refused"), std::string::npos) << name << "\n" << o.err;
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

}  // namespace
}  // namespace tallow
