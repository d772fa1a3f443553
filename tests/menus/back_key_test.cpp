/*
 * Presses Escape in menu and level scenes and checks where it leads, how often it clicks and
 * whether the volume is stored. Leaving needs the Android platform and a ResetLevel component in
 * the scene. Most of the work goes through MenuGame, which feeds keys in process; the last test
 * starts the real program with an input file and reads the state it dumps at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "menu_game.h"
#include "settings/pref_keys.h"
#include "ui/slider.h"

using menus_test::MenuGame;
using Platform = sw::Application::Platform;

namespace {

// One row for the back key. When scene and after are equal, the key is expected to do nothing.
struct BackCase {
    Platform platform;
    const char* scene;
    const char* after;  // the scene the back key leads to (or leaves in place)
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, LeadsToTheMainMenuOnlyOnAndroidAndOnlyWithAResetLevel) {
    MenuGame g(GetParam().platform);
    g.open(GetParam().scene);
    // The key is held for several frames so that an action repeated on each of them would show up
    // as extra clicks.
    g.holdKey("Escape", 10);
    g.frames(30);
    EXPECT_EQ(g.sceneName(), GetParam().after);
    // Whether the key acted is read from the row itself: a changed scene calls for one click, an
    // unchanged one for silence.
    const bool acted = std::string(GetParam().scene) != GetParam().after;
    EXPECT_EQ(g.sounds("click"), acted ? 1 : 0) << "one press, one click, however long it is held";
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackKey,
    ::testing::Values(BackCase{Platform::android, "Level 1", "Main Menu"},
                      BackCase{Platform::android, "Level 3", "Main Menu"},
                      BackCase{Platform::android, "LevelProgress", "Main Menu"},
                      BackCase{Platform::android, "TroubleShoot", "Main Menu"},
                      BackCase{Platform::android, "Pre Scene", "Main Menu"},
                      // Elsewhere Escape is not the back key (in a level it pauses: see the keyboard tests).
                      BackCase{Platform::desktop, "TroubleShoot", "TroubleShoot"},
                      BackCase{Platform::editor, "LevelProgress", "LevelProgress"}));

// A screen with a volume slider: the back key stores it on the way out, once per press.
std::string optionsScreen(bool withResetLevel) {
    std::string s = R"({"name": "Options", "objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "slider", "name": "Volume", "components": [{"type": "UIRect", "size": [600, 40]}, {"type": "Slider"}]}]},
      {"id": "options", "name": "Options", "components": [{"type": "optionController", "volumeSlider": "#slider/Slider"}]},
      {"id": "nav", "name": "Navigation", "components": [{"type": "BackManager"})";
    // The component goes into the same object as BackManager, and the closing brackets follow in
    // either case.
    if (withResetLevel) s += R"(, {"type": "ResetLevel", "onClickSFX": "click"})";
    return s + "]}]}";
}

TEST(BackKeySaves, TheVolumeOnceEvenWhileTheKeyIsHeld) {
    MenuGame g(Platform::android);
    ASSERT_TRUE(g.loadText(optionsScreen(true)));
    g.frames(2);
    auto* slider = g.find("Canvas/Volume")->getComponent<sw::Slider>();
    slider->setValue(0.4f);
    // The key goes down and is not released, so the frames below belong to one press.
    g.feed.key("Escape", true);
    g.frames(1);
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat(stepwise::prefs::kMasterVolume, -1), 0.4f);
    // The slider moves while the key is down. A second save during the same press would replace
    // 0.4 with 0.9.
    slider->setValue(0.9f);
    g.frames(5);  // still held
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat(stepwise::prefs::kMasterVolume, -1), 0.4f);
    EXPECT_TRUE(g.runUntil("Main Menu", 30));
    EXPECT_EQ(g.sounds("click"), 1);
}

TEST(BackKeySaves, NothingWithoutAResetLevel) {
    MenuGame g(Platform::android);
    ASSERT_TRUE(g.loadText(optionsScreen(false)));
    g.frames(2);
    g.holdKey("Escape", 3);
    g.frames(30);
    // The check is for the key, not for a value, so even saving an unchanged volume would fail.
    EXPECT_FALSE(g.host.prefs->hasKey(stepwise::prefs::kMasterVolume));
    EXPECT_EQ(g.sceneName(), "");
}

TEST(BackKeySaves, EachNewPressActsAgain) {
    MenuGame g(Platform::android);
    g.open("Level 1");
    // Both presses come before the main menu has loaded, so the second still reaches the level and
    // gives its own click.
    g.holdKey("Escape", 2);
    g.holdKey("Escape", 2);
    EXPECT_EQ(g.sounds("click"), 2);
    EXPECT_TRUE(g.runUntil("Main Menu", 30));
}

TEST(BackKeyBinary, ThePlatformFlagTurnsItOn) {
    test::TempDir dir;
    // The key is down from frame 20 to frame 50 of 90, which leaves time for the scene to start
    // before it and to change after it.
    std::ofstream(dir.path / "back.json") << R"([{"frame": 20, "key": {"name": "Escape", "down": true}},
                                                 {"frame": 50, "key": {"name": "Escape", "up": true}}])";
    for (const char* platform : {"android", "desktop"}) {
        const std::string dump = (dir.path / (std::string(platform) + ".json")).string();
        // Both runs take the same scene and the same input, so the platform is the only cause of a
        // different result. Error output is joined to the pipe so that it is read as well.
        const std::string cmd = std::string(STEPWISE_BINARY) + " --headless --scene TroubleShoot --frames 90 --platform " + platform +
                                " --input " + (dir.path / "back.json").string() + " --dump " + dump + " --prefs " +
                                (dir.path / "prefs").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256];
        // The output is read to its end and dropped. A full pipe would otherwise block the
        // program, and pclose() would wait for it.
        while (fgets(buf, sizeof buf, p)) {
        }
        // The dump is read only after the program has ended without an error, when it is complete.
        ASSERT_EQ(pclose(p), 0) << cmd;
        const auto d = nlohmann::json::parse(test::readText(dump));
        const bool android = std::string(platform) == "android";
        EXPECT_EQ(d["scene"]["name"], android ? "Main Menu" : "TroubleShoot") << platform;
        EXPECT_EQ(d["sounds"].size(), android ? 1u : 0u) << d["sounds"].dump();
    }
}

}  // namespace
