/*
 * Drives the game's menu scenes through a MenuGame: open a scene, press a button or call a loader
 * component directly, then step frames and look at the result. Timing is pinned from both sides,
 * first by a frame count that stops just short of the expected moment, then by runUntil with a
 * small limit. Preferences are stored before the scene opens, so it starts with them in place. The
 * fade's alpha, click sounds and logged errors show side effects that the scene name alone would
 * miss.
 */
#include <gtest/gtest.h>

#include "anim/animator.h"
#include "menus/reset_level.h"
#include "menus/scene_loader.h"
#include "menu_game.h"
#include "prefs/prefs_store.h"
#include "settings/pref_keys.h"
#include "ui/text.h"

using menus_test::MenuGame;
using stepwise::SceneLoader;

namespace {

TEST(StartUp, FiresTheOpeningAtOnceAndMovesOnAfterFourSecondsOfGameTime) {
    MenuGame g;
    g.open("0");
    EXPECT_EQ(g.sceneName(), "Start");
    auto* splash = g.find("Canvas/Splash")->getComponent<sw::Animator>();
    EXPECT_EQ(splash->currentState(), "Appear") << "the trigger is used on the first frame, not after the wait";
    g.frames(238);  // 239 frames: just under 4 s since the start call
    EXPECT_EQ(g.sceneName(), "Start");
    EXPECT_EQ(splash->currentState(), "Leave");
    EXPECT_LT(g.find("Canvas/Splash/Logo")->getComponent<sw::UiImage>()->color.a, 0.05f)
        << "the opening has played out inside the wait";
    // Frame 240 completes the four seconds at 60 frames a second. With 239 already run, a limit of
    // three catches a load that comes late as well as one that never comes.
    EXPECT_TRUE(g.runUntil("Pre Scene", 3));
    EXPECT_NE(g.find("Music Player"), nullptr) << "the music keeps playing across the load";
}

TEST(StartUp, WaitsInGameTime) {
    MenuGame g;
    g.open("0");
    // At half speed 300 frames give 2.5 s of game time and leave 1.5 s of the wait. That takes
    // another 180 frames, inside the limit of 200 below.
    g.host.engine.time().timeScale = 0.5;
    g.frames(300);
    EXPECT_EQ(g.sceneName(), "Start") << "5 s of real time are 2.5 s of game time";
    EXPECT_TRUE(g.runUntil("Pre Scene", 200));
}

class PlayFromTheMenu : public ::testing::TestWithParam<int> {};

TEST_P(PlayFromTheMenu, AlwaysOpensTheFirstLevelWhateverIsStored) {
    MenuGame g;
    // With -1 the key is left absent, which differs from storing a number. 3, 5 and 99 must all
    // end at the same build index, so Play cannot depend on the unlocked level.
    if (GetParam() >= 0) g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, GetParam());
    g.open("Main Menu");
    g.button("Canvas/Main/PlayButton").click();
    EXPECT_TRUE(g.runUntil("Level 1", 30));
    EXPECT_EQ(g.buildIndex(), 3);
    EXPECT_EQ(g.sounds("click"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stored, PlayFromTheMenu, ::testing::Values(-1, 3, 5, 99));

struct Route {
    const char* from;
    const char* button;  // the path of the button that leads on
    const char* to;
};

class Routes : public ::testing::TestWithParam<Route> {};

TEST_P(Routes, FadeToOpaqueThenLoadAfterTheWait) {
    MenuGame g;
    g.open(GetParam().from);
    g.frames(30);  // the opening fade-in is over
    EXPECT_FLOAT_EQ(g.fadeAlpha(), 0);
    g.button(GetParam().button).click();
    g.frames(17);  // 0.28 s
    EXPECT_EQ(g.sceneName(), GetParam().from) << "not before 0.3 s";
    EXPECT_FLOAT_EQ(g.fadeAlpha(), 1) << "the fade-out fits inside the wait";
    // 17 frames have run and 0.3 s is 18, so the load may come up to two frames late. The alpha is
    // read at once, before the new scene's fade-in can clear the screen.
    EXPECT_TRUE(g.runUntil(GetParam().to, 3));
    EXPECT_GT(g.fadeAlpha(), 0.9f) << "the new screen opens from the same colour";
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Routes,
                         ::testing::Values(Route{"Main Menu", "Canvas/Main/LevelsButton", "LevelProgress"},
                                           Route{"Main Menu", "Canvas/Corner/HelpButton", "TroubleShoot"},
                                           Route{"Main Menu", "Canvas/Corner/SettingsButton", "Settings"},
                                           Route{"Main Menu", "Canvas/Main/PlayButton", "Level 1"},
                                           Route{"LevelProgress", "Canvas/HomeButton", "Main Menu"},
                                           Route{"TroubleShoot", "Canvas/HomeButton", "Main Menu"}));

TEST(Transitions, NeverEndWhileTimeStandsStillExceptTheWayToTheMainMenu) {
    {
        MenuGame g;
        g.open("Main Menu");
        g.host.engine.time().timeScale = 0;
        // Three waits are started while game time is frozen. 300 frames are 5 s of real time, far
        // beyond 0.3 s, so a wait counting real time would have changed the scene.
        for (auto op : {&SceneLoader::PlayGame, &SceneLoader::ProgressMenu, &SceneLoader::TroubleShootMenu})
            (g.first<SceneLoader>().*op)();
        g.frames(300);
        EXPECT_EQ(g.sceneName(), "Main Menu");
    }
    MenuGame g;
    g.open("Level 1");
    g.host.engine.time().timeScale = 0;
    g.first<stepwise::ResetLevel>().MainMenu();
    // Read before another frame runs: MainMenu itself has to restore the scale, or its wait would
    // stand still like the three above.
    EXPECT_EQ(g.timeScale(), 1);
    EXPECT_TRUE(g.runUntil("Main Menu", 20));
    EXPECT_EQ(g.timeScale(), 1);
}

TEST(Transitions, ARefusedLoadKeepsTheScreenAndFadesBackIn) {
    MenuGame g;
    g.open("Main Menu");
    g.frames(30);
    // A build without the editor scene.
    std::vector<sw::BuildEntry> list = g.host.engine.scenes().buildList();
    std::erase_if(list, [](const sw::BuildEntry& b) { return b.name == "Create Your Own Level"; });
    g.host.engine.scenes().setBuildList(list);
    g.first<SceneLoader>().CreateYourOwnLevel();
    // One second covers the fade-out, the wait, the refusal and the fade back in.
    g.frames(60);
    EXPECT_EQ(g.sceneName(), "Main Menu");
    EXPECT_EQ(g.errors(), 1) << "the scene manager reports the missing scene";
    EXPECT_FLOAT_EQ(g.fadeAlpha(), 0) << "the menu is usable again, not hidden behind the fade";
}

TEST(MainMenu, TheEditorButtonOpensTheEditor) {
    MenuGame g;
    g.open("Main Menu");
    g.click("Canvas/Corner/EditorButton");
    EXPECT_FALSE(g.shown("Canvas/ComingSoon"));
    EXPECT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_EQ(g.errors(), 0);
}

TEST(ProgressReset, YesReturnsEveryKeyToItsDefault) {
    namespace k = stepwise::prefs;
    MenuGame g;
    sw::PrefsStore& store = *g.host.prefs;
    store.setInt(k::kLevelsUnlocked, 5);
    store.setFloat(k::kHighScoreAtLevel2, 12.5f);
    store.setFloat(k::kMasterVolume, 0.3f);
    store.setInt(k::kMuted, 1);
    store.setInt(k::kOptionValue, 2);
    g.open("Main Menu");
    g.click("Canvas/Corner/ProgressButton");
    ASSERT_TRUE(g.shown("Canvas/ProgressPopUp"));
    g.click("Canvas/ProgressPopUp/Panel/YesButton");
    EXPECT_FALSE(g.shown("Canvas/ProgressPopUp"));
    // Absence is tested, not a value: a key rewritten with its default would read the same through
    // getInt but would still be stored.
    for (const char* key : {k::kLevelsUnlocked, k::kHighScoreAtLevel2, k::kMasterVolume, k::kMuted, k::kOptionValue})
        EXPECT_FALSE(store.hasKey(key)) << key << ": every reader gets its own default again";
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(g.sounds("click"), 2);
    EXPECT_EQ(g.sceneName(), "Main Menu");
    g.click("Canvas/Main/LevelsButton");
    ASSERT_TRUE(g.runUntil("LevelProgress", 30));
    EXPECT_TRUE(g.button("Canvas/Levels/Level1").interactable);
    EXPECT_FALSE(g.button("Canvas/Levels/Level2").interactable);
}

struct Declined {
    const char* opener;
    const char* popUp;
};

class Declining : public ::testing::TestWithParam<Declined> {};

TEST_P(Declining, StoresNothingAndLoadsNothing) {
    MenuGame g;
    g.host.prefs->setInt(stepwise::prefs::kLevelsUnlocked, 5);
    g.open("Main Menu");
    g.click(GetParam().opener);
    ASSERT_TRUE(g.shown(GetParam().popUp));
    g.click(std::string(GetParam().popUp) + "/Panel/NoButton");
    EXPECT_FALSE(g.shown(GetParam().popUp));
    // Half a second is longer than the 0.3 s wait of a transition, so a load begun by the No
    // button would show in the scene name.
    g.frames(30);
    EXPECT_EQ(g.sceneName(), "Main Menu");
    EXPECT_EQ(g.host.prefs->getInt(stepwise::prefs::kLevelsUnlocked), 5);
    EXPECT_FALSE(g.host.app.quitRequested());
    EXPECT_EQ(g.sounds("click"), 2);
}

INSTANTIATE_TEST_SUITE_P(PopUps, Declining,
                         ::testing::Values(Declined{"Canvas/Corner/ProgressButton", "Canvas/ProgressPopUp"},
                                           Declined{"Canvas/Corner/QuitButton", "Canvas/QuitPopUp"}));

TEST(Quit, YesEndsTheRunWithItsClickHeard) {
    MenuGame g;
    g.open("Main Menu");
    g.click("Canvas/Corner/QuitButton");
    g.click("Canvas/QuitPopUp/Panel/YesButton");
    EXPECT_TRUE(g.host.app.quitRequested());
    EXPECT_EQ(g.sounds("click"), 2);
}

// Level 1 has build index 3, so the calls go from 3 to 4, stay at 4, then reach 5. Reset is tried
// from Level 2 because on Level 1 reloading the active scene and returning to the first level
// would look alike.
TEST(InLevel, NextLevelAndResetCountFromTheActiveBuildIndex) {
    MenuGame g;
    g.open("Level 1");
    g.first<stepwise::ResetLevel>().NextLevel();
    g.frames(1);
    EXPECT_EQ(g.buildIndex(), 4);
    // Looked up again after the load, since the previous ResetLevel belonged to the scene that was
    // replaced.
    g.first<stepwise::ResetLevel>().Reset();
    g.frames(1);
    EXPECT_EQ(g.buildIndex(), 4);
    EXPECT_EQ(g.sceneName(), "Level 2");
    g.first<stepwise::ResetLevel>().NextLevel();
    g.frames(1);
    EXPECT_EQ(g.buildIndex(), 5);
    EXPECT_EQ(g.sounds("click"), 3);
}

}  // namespace
