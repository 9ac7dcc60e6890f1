// What self-voicing reads of a page: speakers first, voiced lines (and the
// quotation a voiced line opens) left to the voice, a line shown in parts
// read once.
#include "text/page_transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace tallow {
namespace {

// A story written as steps: "N:name" a name plate, "V" a voice for the
// line, "T:text" text of the line being written, "E" the line's end.
std::vector<std::string> Read(const std::vector<std::string>& steps) {
  PageTranscript t;
  for (const std::string& step : steps) {
    const std::string arg = step.size() > 2 ? Utf8ToSjis(step.substr(2)) : "";
    if (step[0] == 'N') {
      t.Append(arg);  // the story logs the name as a line of its own first
      t.CommitLine();
      t.SetName(arg);
    }
    if (step[0] == 'V') t.MarkVoiced();
    if (step[0] == 'T') t.Append(arg);
    if (step[0] == 'E') t.CommitLine();
  }
  std::vector<std::string> read;
  for (const TranscriptLine& line : t.Take()) {
    read.push_back((line.name.empty() ? "" : SjisToUtf8(line.name) + ": ") + SjisToUtf8(line.text));
  }
  return read;
}

TEST(PageTranscript, ReadsSpeakersFirstAndLeavesVoicedLinesToTheVoice) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"narration", {"T:風が吹いた。", "E", "T:", "E"}, {"風が吹いた。"}},
      {"the speaker goes with the next line only",
       {"N:花子", "T:「やあ」", "E", "T:続き。", "E"},
       {"花子: 「やあ」", "続き。"}},
      {"a voiced line and its speaker are left out", {"N:花子", "V", "T:「やあ」", "E", "T:地の文。", "E"}, {"地の文。"}},
      {"a voice tag inside the line", {"T:あ", "V", "T:い", "E", "T:う", "E"}, {"う"}},
      {"a voiced quotation runs to its close",
       {"V", "T:「一行目", "E", "T:二行目」", "E", "T:地の文。", "E"},
       {"地の文。"}},
      {"a closed quotation takes nothing more", {"V", "T:「一」", "E", "T:二", "E"}, {"二"}},
      {"a name that is also text later", {"N:花子", "T:花子", "E"}, {"花子: 花子"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.steps), c.read) << c.what;
}

TEST(PageTranscript, ALineShownInPartsIsReadOncePartByPart) {
  PageTranscript t;
  t.Append(Utf8ToSjis("前半、"));
  const std::vector<TranscriptLine> first = t.Take();  // a click wait inside the line
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(SjisToUtf8(first[0].text), "前半、");
  t.Append(Utf8ToSjis("後半。"));
  t.CommitLine();
  const std::vector<TranscriptLine> second = t.Take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(SjisToUtf8(second[0].text), "後半。");
  EXPECT_TRUE(t.Take().empty());
}

}  // namespace
}  // namespace tallow
