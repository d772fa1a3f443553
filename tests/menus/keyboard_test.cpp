/*
 * Plays the menus, a level's pause menu and its pop-ups with keys alone, checking after each press
 * which widget holds the focus. Key presses go through the input feed of MenuGame, and the focus
 * is read back from the UI system as an object path. One test follows the whole way from the main
 * menu into a level, one covers the Android back key, and one repeats the panel checks for the
 * shipped levels.
 */
#include <gtest/gtest.h>

#include "level/player.h"
#include "menu_game.h"
#include "menus/pause_menu_handler.h"
#include "ui/ui_system.h"

using menus_test::MenuGame;
using stepwise::PauseMenuHandler;

namespace {

struct Keys : MenuGame {
    using MenuGame::MenuGame;
    // The key is down for one frame and up for the next, so two presses in a row arrive as two
    // separate ones.
    void press(const std::string& key) {
        feed.key(key, true);
        frames(1);
        feed.key(key, false);
        frames(1);
    }
    std::string focused() {
        const sw::Selectable* s = host.ui->focused();
        return s ? s->object().path() : "none";
    }
};

TEST(Keyboard, FromTheMainMenuIntoALevelAndItsPauseMenuWithoutAMouse) {
    Keys g;
    g.open("Main Menu");
    g.frames(30);
    // With nothing focused yet, this Return just places the focus; the second one activates the
    // button.
    g.press("Return");
    EXPECT_EQ(g.focused(), "Canvas/Main/PlayButton") << "the first key shows the main action";
    g.press("Return");
    ASSERT_TRUE(g.runUntil("Level 1"));
    g.frames(1);
    EXPECT_EQ(g.focused(), "Canvas/Hud/GoButton") << "keys in use: the level's main action at once";

    g.press("Escape");
    g.frames(1);
    EXPECT_TRUE(PauseMenuHandler::GameIsPaused);
    EXPECT_EQ(g.focused(), "Canvas/PauseMenu/Panel/ResumeButton") << "the HUD is under the menu";
    g.press("Escape");
    EXPECT_FALSE(PauseMenuHandler::GameIsPaused) << "Escape closes it again";
    EXPECT_FALSE(g.shown("Canvas/PauseMenu"));
    EXPECT_EQ(g.focused(), "Canvas/Hud/GoButton");

    g.press("Escape");
    g.frames(1);
    g.press("Return");
    EXPECT_FALSE(PauseMenuHandler::GameIsPaused) << "Return on Resume";
    g.press("Return");
    EXPECT_TRUE(g.first<stepwise::Player>().setGo) << "Return on go";
    EXPECT_EQ(g.sounds("click"), 6) << "pause, resume, pause, resume, go: and the play button";
}

TEST(Keyboard, TheBackKeyOnAndroidStillLeadsToTheMenuAndDoesNotPause) {
    Keys g(sw::Application::Platform::android);
    g.open("Level 1");
    // Escape stands in for the back key here: on this platform it leaves the level, where on
    // desktop it pauses.
    g.press("Escape");
    g.frames(2);
    EXPECT_FALSE(PauseMenuHandler::GameIsPaused);
    EXPECT_TRUE(g.runUntil("Main Menu", 60));
}

class LevelKeys : public ::testing::TestWithParam<std::string> {};

// Every panel of every level is reached by keys: its main action takes focus when it opens.
TEST_P(LevelKeys, EveryPanelTakesFocusAndTheLeaveWarningClosesOnEscape) {
    Keys g;
    g.open(GetParam());
    g.press("Tab");
    EXPECT_EQ(g.focused(), "Canvas/Hud/GoButton");
    g.press("Escape");
    g.frames(1);
    EXPECT_EQ(g.focused(), "Canvas/PauseMenu/Panel/ResumeButton");
    g.press("Down");
    EXPECT_EQ(g.focused(), "Canvas/PauseMenu/Panel/TryAgainButton");
    g.press("Down");
    // Two steps are needed because one more stop lies between TryAgainButton and MenuButton.
    g.press("Down");
    EXPECT_EQ(g.focused(), "Canvas/PauseMenu/Panel/MenuButton");
    g.press("Return");
    ASSERT_TRUE(g.shown("Canvas/LeavePopUp"));
    EXPECT_EQ(g.focused(), "Canvas/LeavePopUp/Panel/StayButton");
    // Escape takes off one layer at a time: the warning first, with the game still paused, then
    // the pause menu beneath it.
    g.press("Escape");
    EXPECT_FALSE(g.shown("Canvas/LeavePopUp")) << "Escape is Stay first";
    EXPECT_TRUE(PauseMenuHandler::GameIsPaused);
    g.press("Escape");
    EXPECT_FALSE(PauseMenuHandler::GameIsPaused);

    for (const char* panel : {"Canvas/Complete", "Canvas/DeathPopUp", "Canvas/LifePopUp"}) {
        // The panel is switched on directly instead of being reached by play. The frame after it
        // lets the focus move, and it is switched off again so that it cannot hold the focus when
        // the next one opens.
        g.find(panel)->setActive(true);
        g.frames(1);
        const std::string focus = g.focused();
        // Searching backwards from position 0 is a prefix test: the result is 0 only if the
        // focused path starts with the panel's path. The added slash demands a widget inside the
        // panel, not the panel itself.
        EXPECT_EQ(focus.rfind(std::string(panel) + "/", 0), 0u) << panel << " has no focus, it is on " << focus;
        g.find(panel)->setActive(false);
        g.frames(1);
    }
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelKeys, ::testing::ValuesIn(test::shippedLevels()), [](const auto& info) {
    std::string n = info.param;
    // Test names may not contain spaces, so "Level 1" becomes "Level1".
    std::erase(n, ' ');
    return n;
});

}  // namespace
