#include <gtest/gtest.h>

#include "level/hint_ghost.h"
#include "menus/menu_game.h"

using menus_test::MenuGame;

namespace {

struct GhostCase {
    const char* level;
};

class HintGhostRuns : public ::testing::TestWithParam<GhostCase> {
protected:
    void SetUp() override { stepwise::HintGhost::forgetRuns(); }
    void TearDown() override { stepwise::HintGhost::forgetRuns(); }
};

// The hint card never shows where a piece goes at the start: only after two failed runs,
// counted across a reload of the level, and a run still under way is not a failure yet.
TEST_P(HintGhostRuns, TheGhostShowsOnlyAfterTwoFailedRuns) {
    MenuGame g;
    g.open(GetParam().level);
    const std::string hint = "Canvas/Hud/HintButton", gotIt = "Canvas/HintPanel/GotItButton";
    auto ghostAfterHint = [&] {
        g.click(hint);
        const bool shown = g.shown("HintGhost");
        EXPECT_TRUE(g.shown("Canvas/HintPanel"));
        g.click(gotIt);
        EXPECT_FALSE(g.shown("HintGhost"));
        return shown;
    };
    EXPECT_FALSE(ghostAfterHint()) << "before any run";

    g.click("Canvas/Hud/GoButton");
    g.frames(10);
    EXPECT_FALSE(ghostAfterHint()) << "the first run is still going";
    g.click("Canvas/Hud/ResetButton");
    g.frames(2);
    EXPECT_FALSE(ghostAfterHint()) << "one failed run";

    // The second failure comes from a reloaded level, as a restart or a retry loads it.
    g.host.engine.scenes().load(g.sceneName());
    g.frames(2);
    g.click("Canvas/Hud/GoButton");
    g.frames(10);
    g.click("Canvas/Hud/ResetButton");
    g.frames(2);
    EXPECT_TRUE(ghostAfterHint()) << "two failed runs";
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, HintGhostRuns,
                         ::testing::Values(GhostCase{"Level 4"}, GhostCase{"Level 8"}, GhostCase{"Level 9"},
                                           GhostCase{"Level 10"}, GhostCase{"Level 11"}, GhostCase{"Level 12"},
                                           GhostCase{"Level 13"}, GhostCase{"Level 14"}, GhostCase{"Level 15"},
                                           GhostCase{"Level 16"}, GhostCase{"Level 17"}, GhostCase{"Level 18"}),
                         [](const auto& info) {
                             std::string n = info.param.level;
                             std::erase(n, ' ');
                             return n;
                         });

}  // namespace
