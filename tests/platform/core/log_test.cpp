#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/log.h"
#include "support/headless.h"

namespace {

using sw::Log;

struct Folding {
    const char* name;
    std::vector<std::string> lines;  // written at info level
    const char* stderrText;          // what standard error shows once the log is flushed
};

class LogFolding : public ::testing::TestWithParam<Folding> {};

// Copies of a line right after itself stand as one count; the in-memory record keeps them all.
TEST_P(LogFolding, StandardErrorFoldsRunsOfTheSameLine) {
    ::testing::internal::CaptureStderr();
    {
        Log log;
        for (const std::string& l : GetParam().lines) log.info(l);
        EXPECT_EQ(log.entries().size(), GetParam().lines.size());
    }  // the pending count is written when the log ends
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().stderrText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogFolding,
    ::testing::Values(
        Folding{"Different", {"a", "b", "a"}, "[info] a\n[info] b\n[info] a\n"},
        Folding{"RunThenOther", {"Not Moved yet", "Not Moved yet", "Not Moved yet", "b"},
                "[info] Not Moved yet\n[info] \u2026 repeated 2 times\n[info] b\n"},
        Folding{"RunAtTheEnd", {"a", "x", "x"}, "[info] a\n[info] x\n[info] \u2026 repeated 1 times\n"},
        Folding{"TwoRuns", {"x", "x", "y", "y", "y"},
                "[info] x\n[info] \u2026 repeated 1 times\n[info] y\n[info] \u2026 repeated 2 times\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Log, SameTextAtAnotherLevelIsNotACopy) {
    ::testing::internal::CaptureStderr();
    {
        Log log;
        log.info("x");
        log.warning("x");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] x\n[warning] x\n");
}

// The record is a ring: the last lines stay, the number let go is counted.
TEST(Log, KeepsTheLastLinesAndCountsTheDropped) {
    Log log(3);
    log.setEcho(false);
    for (int i = 0; i < 5; ++i) {
        log.setFrame(i);
        log.info("line " + std::to_string(i));
    }
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries().front().text, "line 2");
    EXPECT_EQ(log.entries().front().frame, 2);
    EXPECT_EQ(log.entries().back().text, "line 4");
    EXPECT_EQ(log.dropped(), 2);
    EXPECT_FALSE(log.contains("line 1"));
    EXPECT_TRUE(log.contains("line 3"));
}

// Level 9's laser gun logs "Not Moved yet" every frame until the walker carries it along: the
// run's standard error shows it once with a count, the dump keeps every line of a short run.
TEST(Log, LaserGunLineOnLevel9IsFoldedOnStandardError) {
    test::TempDir dir;
    const std::string cmd = std::string(STEPWISE_BINARY) + " --headless --scene 11 --frames 120 --prefs " +
                            (dir.path / "prefs").string() + " --dump " + (dir.path / "d.json").string() +
                            " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(pclose(p), 0) << out;
    std::size_t shown = 0;
    for (std::size_t at = out.find("[info] Not Moved yet\n"); at != std::string::npos;
         at = out.find("[info] Not Moved yet\n", at + 1))
        ++shown;
    // Once before the video button's line and once after it, each with its count.
    EXPECT_LE(shown, 2u) << out;
    EXPECT_LT(std::count(out.begin(), out.end(), '\n'), 8) << out;
    EXPECT_NE(out.find("repeated"), std::string::npos) << out;

    const nlohmann::json d = nlohmann::json::parse(test::readText(dir.path / "d.json"));
    std::size_t kept = 0;
    for (const auto& l : d["log"]) kept += l["text"] == "Not Moved yet";
    EXPECT_GE(kept, 100u);
    EXPECT_EQ(d["logDropped"], 0);
}

}  // namespace
