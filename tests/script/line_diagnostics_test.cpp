// The per-line limiter of script diagnostics: each problem of a line in
// full once, then counts every few seconds of the engine's clock, and the
// rest at the end; bounded tables.
#include "script/line_diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace tallow {
namespace {

constexpr uint32_t kPeriod = LineDiagnostics::kCountPeriodMs;

TEST(LineDiagnostics, AProblemIsWrittenOnceThenCountedEveryFewSeconds) {
  LineDiagnostics limiter;
  const auto report = [&](uint32_t now) { return limiter.Report("main", 40, "no label", now); };
  // The clock starts near its wrap: counting goes on across it.
  const uint32_t t0 = 0xFFFFF000u;
  EXPECT_TRUE(report(t0).first);
  for (uint32_t ms = 1; ms < kPeriod; ms += 100) {
    const LineDiagnostics::Verdict v = report(t0 + ms);
    EXPECT_FALSE(v.first);
    EXPECT_EQ(v.count, 0u) << ms;
  }
  const LineDiagnostics::Verdict due = report(t0 + kPeriod);
  EXPECT_FALSE(due.first);
  EXPECT_EQ(due.count, 51u) << "the 50 counted and this one";
  EXPECT_EQ(report(t0 + kPeriod + 1).count, 0u) << "counting starts again";
  EXPECT_EQ(report(t0 + 2 * kPeriod).count, 2u);
}

TEST(LineDiagnostics, EachProblemOfEachLineIsWrittenOnce) {
  LineDiagnostics limiter;
  EXPECT_TRUE(limiter.Report("main", 0, "a", 0).first);
  EXPECT_TRUE(limiter.Report("main", 12, "a", 0).first);
  EXPECT_TRUE(limiter.Report("sub", 0, "a", 0).first);
  EXPECT_TRUE(limiter.Report("main", 0, "b", 0).first) << "another problem of the same line";
  EXPECT_FALSE(limiter.Report("main", 12, "a", 1).first);
  EXPECT_FALSE(limiter.Report("sub", 0, "a", 1).first);
  // A line whose problem changes every time: a few in full, then counts.
  LineDiagnostics changing;
  int written = 0;
  for (int i = 0; i < 100; ++i) written += changing.Report("main", 0, "V" + std::to_string(i), 0).first ? 1 : 0;
  EXPECT_EQ(written, static_cast<int>(LineDiagnostics::kMaxProblemsPerLine));
}

TEST(LineDiagnostics, TheCountsNotYetWrittenAreHandedOverOnce) {
  LineDiagnostics limiter;
  for (int i = 0; i < 3; ++i) limiter.Report("main", 7, "a", 0);
  limiter.Report("sub", 9, "a", 0);  // written: nothing counted
  const auto counts = limiter.TakeCounts();
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].script, "main");
  EXPECT_EQ(counts[0].line_start, 7);
  EXPECT_EQ(counts[0].count, 2u);
  EXPECT_TRUE(limiter.TakeCounts().empty());
  EXPECT_FALSE(limiter.Report("main", 7, "a", 1).first) << "the line and its problem are still known";
}

TEST(LineDiagnostics, PastTheTableTheLinesShareOneCount) {
  LineDiagnostics limiter;
  for (int32_t line = 0; line < static_cast<int32_t>(LineDiagnostics::kMaxLines); ++line) {
    ASSERT_TRUE(limiter.Report("main", line, "a", 0).first);
  }
  uint64_t written = 0;
  for (int32_t line = 0; line < 1000; ++line) {
    const LineDiagnostics::Verdict v = limiter.Report("big", line, "a", kPeriod);
    EXPECT_FALSE(v.first);
    written += v.count;
  }
  const auto counts = limiter.TakeCounts();
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].script, "");
  EXPECT_EQ(written + counts[0].count, 1000u);
}

}  // namespace
}  // namespace tallow
