#include <gtest/gtest.h>

#include <climits>

#include "menus/level_manager.h"
#include "menu_game.h"
#include "settings/pref_keys.h"

using menus_test::MenuGame;
using stepwise::LevelManager;

namespace {

constexpr const char* kButtons[] = {"Canvas/Levels/Level1", "Canvas/Levels/Level2", "Canvas/Levels/Level3"};

std::string openButtons(MenuGame& g) {
    std::string s;
    for (const char* path : kButtons) s += g.button(path).interactable ? '1' : '0';
    return s;
}

struct Stored {
    int value;  // -1: nothing stored
    const char* open;
};

class LevelSelect : public ::testing::TestWithParam<Stored> {};

TEST_P(LevelSelect, OpensTheButtonsUpToTheStoredBuildIndex) {
    MenuGame g;
    if (GetParam().value != -1) g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, GetParam().value);
    g.open("LevelProgress");
    EXPECT_EQ(openButtons(g), GetParam().open);
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelSelect,
                         ::testing::Values(Stored{-1, "100"}, Stored{0, "000"}, Stored{2, "000"}, Stored{3, "100"},
                                           Stored{4, "110"}, Stored{5, "111"}, Stored{6, "111"}, Stored{99, "111"},
                                           Stored{INT_MIN, "000"}, Stored{INT_MIN + 2, "000"},
                                           Stored{INT_MAX, "111"}));

class LevelButton : public ::testing::TestWithParam<int> {};

TEST_P(LevelButton, LoadsItsLevelAtOnceWithoutASound) {
    MenuGame g;
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 99);
    g.open("LevelProgress");
    const int k = GetParam();
    g.click(kButtons[k]);
    EXPECT_EQ(g.buildIndex(), k + 3);
    EXPECT_EQ(g.sceneName(), "Level " + std::to_string(k + 1));
    EXPECT_EQ(g.sounds("click"), 0);
}

INSTANTIATE_TEST_SUITE_P(EachButton, LevelButton, ::testing::Values(0, 1, 2));

TEST(LevelSelectLocks, ALockedButtonDoesNotTakeTheTap) {
    MenuGame g;
    g.open("LevelProgress");
    g.click(kButtons[2]);
    g.frames(30);
    EXPECT_EQ(g.sceneName(), "LevelProgress");
}

TEST(LevelSelectLocks, UnlockAllLastsUntilTheScreenIsLeft) {
    MenuGame g;
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 4);
    g.open("LevelProgress");
    g.first<LevelManager>().UnlockAllLevel();
    EXPECT_EQ(openButtons(g), "111");
    EXPECT_EQ(g.host.prefs->getInt(stepwise::prefs::kLevelsUnlocked), 4) << "nothing is stored";
    g.click("Canvas/HomeButton");
    ASSERT_TRUE(g.runUntil("Main Menu", 30));
    g.click("Canvas/Main/LevelsButton");
    ASSERT_TRUE(g.runUntil("LevelProgress", 30));
    EXPECT_EQ(openButtons(g), "110");
}

TEST(LevelSelectLocks, LoadLevelTakesAnyIndexAndTheBuildListRefusesWhatIsNotThere) {
    MenuGame g;
    g.open("LevelProgress");
    g.first<LevelManager>().LoadLevel(5);  // locked, but the button's flag is the only guard
    g.frames(1);
    EXPECT_EQ(g.sceneName(), "Level 3");
    MenuGame past;
    past.open("LevelProgress");
    past.first<LevelManager>().LoadLevel(99);
    past.frames(1);
    EXPECT_EQ(past.sceneName(), "LevelProgress");
    EXPECT_EQ(past.errors(), 1);
}

}  // namespace
