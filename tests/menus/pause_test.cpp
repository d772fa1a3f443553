/*
 * Checks pausing: the static flag, the time scale and the menu must change together, and a pause
 * must not leak into the next level. A press on the pause button only records a request, which the
 * handler carries out in a later frame, so the tests advance frames between a press and its check.
 * Several cases count click sounds to show that a press is handled the expected number of times.
 * The rest leave a paused level by different ways and check that the next one runs.
 */
#include <gtest/gtest.h>

#include "level/player.h"
#include "menus/pause_menu_handler.h"
#include "menus/reset_level.h"
#include "menu_game.h"

using menus_test::MenuGame;
using stepwise::PauseMenuHandler;

namespace {

constexpr const char* kMenu = "Canvas/PauseMenu";

// Starts each test from a level paused through its real button. That press has already played one
// click, which later counts include.
struct Paused : MenuGame {
    explicit Paused(const std::string& level = "Level 1") {
        open(level);
        click("Canvas/Hud/PauseButton");
        frames(1);
    }
    // Asks for all three signs at once, as does the paused check below. In a half-changed state,
    // such as a hidden menu with time still stopped, both are false.
    bool running() { return !PauseMenuHandler::GameIsPaused && timeScale() == 1 && !shown(kMenu); }
    bool paused() { return PauseMenuHandler::GameIsPaused && timeScale() == 0 && shown(kMenu); }
};

class EveryLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryLevel, PausesAndResumesWithAClickEachWay) {
    Paused g(GetParam());
    EXPECT_TRUE(g.paused());
    EXPECT_EQ(g.sounds("click"), 1);
    g.click("Canvas/PauseMenu/Panel/ResumeButton");
    EXPECT_TRUE(g.running());
    EXPECT_EQ(g.sounds("click"), 2);
    g.frames(5);
    EXPECT_TRUE(g.running()) << "the handled press is used up";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::Values("Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7"));

TEST(Pause, ThePressIsHandledOnTheNextFrame) {
    MenuGame g;
    g.open("Level 1");
    // Called directly, this sets only the request in setPause; the flag follows when the next
    // frame runs.
    g.first<PauseMenuHandler>().PauseOnClick();
    EXPECT_FALSE(PauseMenuHandler::GameIsPaused);
    EXPECT_TRUE(g.first<PauseMenuHandler>().setPause);
    g.frames(1);
    EXPECT_TRUE(PauseMenuHandler::GameIsPaused);
    EXPECT_FALSE(g.first<PauseMenuHandler>().setPause);
}

TEST(Pause, APressWhilePausedResumesAndThenPausesAgain) {
    Paused g;
    ASSERT_TRUE(g.paused());
    // The request survives the resume: the first frame resumes, the second pauses again. The
    // clicks are one from the setup, one for this press and one for the resume, and the second
    // pause adds none.
    g.first<PauseMenuHandler>().PauseOnClick();
    g.frames(1);
    EXPECT_TRUE(g.running()) << "resumed first";
    EXPECT_EQ(g.sounds("click"), 3) << "the press and the resume";
    g.frames(1);
    EXPECT_TRUE(g.paused()) << "the press was not used up by the resume";
    g.frames(3);
    EXPECT_TRUE(g.paused());
    EXPECT_EQ(g.sounds("click"), 3);
}

TEST(Pause, StopsTheWalkerAndResumeLetsItGoOn) {
    Paused g;
    // Go is given while time stands still, so the walker has a reason to move and only the pause
    // holds it back.
    g.first<stepwise::Player>().SetGoOnClick();
    sw::SceneObject* walker = g.find("Walker");
    const float x = walker->transform().position().x;
    g.frames(60);
    EXPECT_FLOAT_EQ(walker->transform().position().x, x);
    g.first<PauseMenuHandler>().Resume();
    g.frames(30);
    EXPECT_GT(walker->transform().position().x, x + 0.5f);
}

// Names a way out of the level as a pointer to member, with the build index it leads to. Level 1
// has index 3, so a reset stays at 3 and the next level is 4.
struct LeaveWhilePaused {
    void (stepwise::ResetLevel::*leave)();
    int buildIndex;  // where it leads
};

class LeavingPaused : public ::testing::TestWithParam<LeaveWhilePaused> {};

// Restarting or moving on from a paused level opens the next one running, with its menu hidden.
TEST_P(LeavingPaused, TheNewLevelRuns) {
    Paused g;
    ASSERT_TRUE(g.paused());
    (g.first<stepwise::ResetLevel>().*GetParam().leave)();
    g.frames(2);
    EXPECT_EQ(g.buildIndex(), GetParam().buildIndex);
    EXPECT_TRUE(g.running());
    // A walker that has not been told to go would stand still in a running level too, so it is
    // started before its movement is measured.
    g.click("Canvas/Hud/GoButton");
    const float x = g.find("Walker")->transform().position().x;
    g.frames(30);
    EXPECT_GT(g.find("Walker")->transform().position().x, x) << "the level is not frozen";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingPaused,
                         ::testing::Values(LeaveWhilePaused{&stepwise::ResetLevel::Reset, 3},
                                           LeaveWhilePaused{&stepwise::ResetLevel::NextLevel, 4}));

TEST(Pause, LeavingThroughTheMainMenuLeavesNoStalePauseForTheNextLevel) {
    Paused g;
    g.click("Canvas/PauseMenu/Panel/MenuButton");
    ASSERT_TRUE(g.shown("Canvas/LeavePopUp"));
    g.click("Canvas/LeavePopUp/Panel/LeaveButton");
    ASSERT_TRUE(g.runUntil("Main Menu", 30));
    EXPECT_EQ(g.timeScale(), 1);
    g.click("Canvas/Main/PlayButton");
    ASSERT_TRUE(g.runUntil("Level 1", 30));
    // The sound record carries on across scenes, so the count so far is taken as the base for the
    // one press that follows.
    const int clicks = g.sounds("click");
    g.click("Canvas/Hud/PauseButton");
    g.frames(1);
    EXPECT_TRUE(g.paused()) << "the first press pauses, not resumes";
    EXPECT_EQ(g.sounds("click"), clicks + 1) << "one press, one click";
}

TEST(Pause, StayKeepsThePausedLevel) {
    Paused g;
    g.click("Canvas/PauseMenu/Panel/MenuButton");
    g.click("Canvas/LeavePopUp/Panel/StayButton");
    EXPECT_FALSE(g.shown("Canvas/LeavePopUp"));
    // Waiting here shows that closing the warning does not start a resume or a scene change some
    // frames later.
    g.frames(30);
    EXPECT_TRUE(g.paused());
    EXPECT_EQ(g.sceneName(), "Level 1");
}

}  // namespace
