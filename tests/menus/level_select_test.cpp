/*
 * Checks the level selection screen: which buttons are open for a stored progress value, which
 * carry a finished mark, what a press on an open or locked button does, and how unlocking all of
 * them behaves. The tests write preferences or stars first and then open LevelProgress, since the
 * screen is expected to reflect what was stored before it started. Zero-based button k stands for
 * Level k + 1 and build index k + 3, and the expected values below rest on that mapping.
 */
#include <gtest/gtest.h>

#include <climits>

#include "level/star_record.h"
#include "menus/level_manager.h"
#include "ui/text.h"
#include "menu_game.h"
#include "settings/pref_keys.h"

using menus_test::MenuGame;
using stepwise::LevelManager;

namespace {

// One button per puzzle level, build indices 3 on.
constexpr int kLevels = 18;
// k counts from 0 while the object names count from 1: k = 2 gives "Canvas/Levels/Level3".
std::string buttonPath(int k) { return "Canvas/Levels/Level" + std::to_string(k + 1); }

// Gives one character per button in level order, '1' for open, so a failed comparison shows at a
// glance which buttons differ. A missing button throws from MenuGame::button.
std::string openButtons(MenuGame& g) {
    std::string s;
    for (int k = 0; k < kLevels; ++k) s += g.button(buttonPath(k)).interactable ? '1' : '0';
    return s;
}

struct Stored {
    int value;  // -1: nothing stored
    int open;   // how many buttons, from the first, are open; kLevels: all
};

class LevelSelect : public ::testing::TestWithParam<Stored> {};

TEST_P(LevelSelect, OpensTheButtonsUpToTheStoredBuildIndex) {
    MenuGame g;
    // -1 is the marker for an absent key, so it cannot itself be tested as a stored value.
    if (GetParam().value != -1) g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, GetParam().value);
    g.open("LevelProgress");
    EXPECT_EQ(openButtons(g), std::string(GetParam().open, '1') + std::string(kLevels - GetParam().open, '0'));
    EXPECT_EQ(g.errors(), 0);
}

// A stored value v opens v - 2 buttons, held between 0 and kLevels: 3 opens one, 5 opens three, 20
// and 99 open all 18. With nothing stored the first button is open, unlike a stored 0, which opens
// none. Subtracting 3 from INT_MIN or INT_MIN + 2 does not fit in an int, so those rows require
// that such values still open nothing.
INSTANTIATE_TEST_SUITE_P(Table, LevelSelect,
                         ::testing::Values(Stored{-1, 1}, Stored{0, 0}, Stored{2, 0}, Stored{3, 1}, Stored{4, 2},
                                           Stored{5, 3}, Stored{kLevels + 2, kLevels}, Stored{99, kLevels},
                                           Stored{INT_MIN, 0}, Stored{INT_MIN + 2, 0}, Stored{INT_MAX, kLevels}));

// A level is finished once the one after it is open: the stored build index is past it.
TEST(LevelSelectMarks, EveryFinishedLevelCarriesItsMarkAndNoOtherDoes) {
    for (int stored : {-1, 3, 4, 5, INT_MAX}) {
        // A new game for each value keeps the preferences of one round out of the next.
        MenuGame g;
        if (stored != -1) g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, stored);
        g.open("LevelProgress");
        const auto& buttons = g.first<LevelManager>().buttons;
        ASSERT_FALSE(buttons.empty());
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            ASSERT_TRUE(buttons[k]);
            const sw::SceneObject* mark = nullptr;
            for (const sw::SceneObject* child : buttons[k]->object().transform().children())
                if (child->name() == "Stars") mark = child;
            ASSERT_NE(mark, nullptr) << buttons[k]->object().path() << " has no finished mark";
            // With 5 stored, k = 0 and 1 give 3 and 4 and are finished, while k = 2 gives 5 and is
            // not. The cast keeps the comparison signed.
            const bool finished = stored != -1 && static_cast<long>(k) + 3 < stored;
            EXPECT_EQ(mark->activeInHierarchy(), finished) << buttons[k]->object().path() << ", stored " << stored;
        }
    }
}

class LevelButton : public ::testing::TestWithParam<int> {};

TEST_P(LevelButton, LoadsItsLevelAtOnceWithoutASound) {
    MenuGame g;
    // 99 opens all the buttons, so each index in the range can be pressed.
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 99);
    g.open("LevelProgress");
    const int k = GetParam();
    g.click(buttonPath(k));
    // No frames are run after the click itself, so the level must be active by the time the press
    // is released.
    EXPECT_EQ(g.buildIndex(), k + 3);
    EXPECT_EQ(g.sceneName(), "Level " + std::to_string(k + 1));
    EXPECT_EQ(g.sounds("click"), 0);
}

INSTANTIATE_TEST_SUITE_P(EachButton, LevelButton, ::testing::Range(0, kLevels));

TEST(LevelSelectLocks, ALockedButtonDoesNotOpenItsLevelButSaysWhy) {
    MenuGame g;
    g.open("LevelProgress");
    EXPECT_FALSE(g.shown(buttonPath(0) + "/Lock"));
    ASSERT_TRUE(g.shown(buttonPath(2) + "/Lock"));
    // With nothing stored only Level 1 is open, so this press lands on a locked button.
    g.click(buttonPath(2));
    // Thirty frames leave time for a scene change that must not happen.
    g.frames(30);
    EXPECT_EQ(g.sceneName(), "LevelProgress");
    ASSERT_TRUE(g.shown("Canvas/Board/LockedNotice"));
    EXPECT_EQ(g.find("Canvas/Board/LockedNotice/Label")->getComponent<sw::Text>()->text,
              "Level 3 is locked: finish Level 2 first.");
    g.frames(200);
    EXPECT_FALSE(g.shown("Canvas/Board/LockedNotice")) << "the notice goes by itself";
}

// The last level's exit stores no progress: stars alone mark a level finished.
TEST(LevelSelectMarks, AStarredLevelIsMarkedThoughTheProgressHasNotPassedIt) {
    MenuGame g;
    // 14 is Level 12's own build index, so progress alone finishes Level 11 but not Level 12. The
    // mark on Level 12 can therefore come only from the stars recorded next.
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 14);
    stepwise::StarRecord::record(g.host.engine, "Level 12", 2);
    g.open("LevelProgress");
    EXPECT_TRUE(g.shown("Canvas/Levels/Level12/Stars"));
    EXPECT_TRUE(g.shown("Canvas/Levels/Level11/Stars"));
    const sw::SceneObject* row = g.find("Canvas/Levels/Level12/Stars");
    // Spells the row out with one character per star in child order, so two recorded stars out of
    // three read "**.".
    std::string lit;
    for (const sw::SceneObject* star : row->transform().children())
        lit += star->getComponent<sw::UiImage>()->sprite.file == "star_full.svg" ? '*' : '.';
    EXPECT_EQ(lit, "**.");
}

TEST(LevelSelectLocks, UnlockAllLastsUntilTheScreenIsLeft) {
    MenuGame g;
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 4);
    g.open("LevelProgress");
    g.first<LevelManager>().UnlockAllLevel();
    EXPECT_EQ(openButtons(g), std::string(kLevels, '1'));
    EXPECT_EQ(g.host.prefs->getInt(stepwise::prefs::kLevelsUnlocked), 4) << "nothing is stored";
    // Leaving and coming back through the menu builds the screen again from the stored 4, which
    // opens two buttons.
    g.click("Canvas/HomeButton");
    ASSERT_TRUE(g.runUntil("Main Menu", 30));
    g.click("Canvas/Main/LevelsButton");
    ASSERT_TRUE(g.runUntil("LevelProgress", 30));
    EXPECT_EQ(openButtons(g), "11" + std::string(kLevels - 2, '0'));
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
    // An index beyond the build list leaves the current scene active and logs a single error.
    EXPECT_EQ(past.errors(), 1);
}

}  // namespace
