/*
 * Drives the main menu in a headless game and checks which scene Continue and Play open for a
 * table of saved progress, then when the first level's tutorial shows. The saved progress is
 * written before the menu opens, so the scene starts with it in place. One table feeds both menu
 * tests, because Play must ignore the very state that Continue depends on.
 */
#include <gtest/gtest.h>

#include <map>

#include "level/star_record.h"
#include "menu_game.h"
#include "settings/pref_keys.h"

using menus_test::MenuGame;

namespace {

struct Progress {
    const char* what;
    int stored;                         // "levelsUnlocked"; -1: nothing stored
    std::map<std::string, int> stars;   // best stars by level
    const char* continues;              // nullptr: no Continue button
};

class ContinueButton : public ::testing::TestWithParam<Progress> {};

void store(MenuGame& g, const Progress& p) {
    if (p.stored >= 0) g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, p.stored);
    for (const auto& [level, n] : p.stars) stepwise::StarRecord::record(g.host.engine, level, n);
}

TEST_P(ContinueButton, OpensTheFirstLevelNotYetFinished) {
    MenuGame g;
    store(g, GetParam());
    g.open("Main Menu");
    // The early return also keeps the null pointer out of runUntil, which would build a
    // std::string from it.
    if (!GetParam().continues) {
        EXPECT_FALSE(g.shown("Canvas/Main/ContinueButton"));
        return;
    }
    ASSERT_TRUE(g.shown("Canvas/Main/ContinueButton"));
    g.click("Canvas/Main/ContinueButton");
    EXPECT_TRUE(g.runUntil(GetParam().continues, 60)) << "came to " << g.sceneName();
}

// Play stays what it was: the first level, whatever is stored.
TEST_P(ContinueButton, PlayStillOpensTheFirstLevel) {
    MenuGame g;
    store(g, GetParam());
    g.open("Main Menu");
    g.click("Canvas/Main/PlayButton");
    ASSERT_TRUE(g.runUntil("Level 1", 60));
    EXPECT_EQ(g.buildIndex(), 3);
}

// Level n has build index n + 2, so a stored 14 leads to Level 12 and 20 to Level 18. Stars count
// as well: with nothing stored, two stars on Level 1 lead to Level 2. A stored 20 plus a star on
// Level 18 leaves nothing to continue, so the button opens LevelProgress.
INSTANTIATE_TEST_SUITE_P(
    Table, ContinueButton,
    ::testing::Values(Progress{"fresh", -1, {}, nullptr}, Progress{"firstOpen", 3, {}, nullptr},
                      Progress{"firstFinished", 4, {}, "Level 2"}, Progress{"threeFinished", 6, {}, "Level 4"},
                      Progress{"starredOnly", -1, {{"Level 1", 2}}, "Level 2"},
                      Progress{"middleLevelLeft", 14, {}, "Level 12"},
                      Progress{"lastLevelLeft", 20, {}, "Level 18"},
                      Progress{"allFinished", 20, {{"Level 18", 1}}, "LevelProgress"},
                      Progress{"pastTheEnd", 99, {}, "LevelProgress"}),
    [](const auto& info) { return std::string(info.param.what); });

// The first level's tutorial shows until that level has been finished once.
TEST(FirstLevelTutorial, ShowsUntilTheFirstLevelIsFinishedAndAgainFromTheHelpScreen) {
    MenuGame fresh;
    fresh.open("Level 1");
    EXPECT_TRUE(fresh.shown("Canvas/Tutorial"));

    MenuGame g;
    // 4 is Level 2's build index, so Level 1 counts as finished.
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 4);
    g.open("Level 1");
    EXPECT_FALSE(g.shown("Canvas/Tutorial"));
    g.host.engine.scenes().load("TroubleShoot");
    g.frames(2);
    g.click("Canvas/TutorialButton");
    ASSERT_TRUE(g.runUntil("Level 1", 60));
    EXPECT_TRUE(g.shown("Canvas/Tutorial"));
    // Loading the level directly shows that the help screen's request was used up by the load
    // before.
    g.host.engine.scenes().load("Level 1");
    g.frames(2);
    EXPECT_FALSE(g.shown("Canvas/Tutorial")) << "asked for once";
}

}  // namespace
