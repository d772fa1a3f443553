/*
 * Drives the settings screen with scripted clicks and key presses, then checks preferences, audio
 * and the active scene. Finger turns a JSON script into an input player that runs as an engine
 * system, finding widgets by path through the UI. Script steps name absolute frames, so the tests
 * advance the engine to a point between two steps before looking at the results.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "prefs/prefs_store.h"
#include "settings_game.h"
#include "ui/slider.h"
#include "ui/text.h"

using settings_test::Game;

namespace {

// Presses the screen's controls the way a finger does, through the UI's own hit test. The
// engine holds on to the player, so it lives as long as the game.
struct Finger {
    Finger(Game& g, const std::string& script) : player(g.host.engine, g.host.input, parse(script)) {
        player.setWidgetLocator([&g](const std::string& path, sw::Vec2& c) { return g.host.ui->locate(path, c); });
        g.host.engine.addSystem(player);
    }
    // Static because it runs in the initialiser list, before the player member exists.
    static std::vector<sw::ScriptStep> parse(const std::string& script) {
        std::vector<sw::ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(sw::parseInputScript(script, steps, error)) << error;
        return steps;
    }
    sw::InputScriptPlayer player;
};

// Counts recorded plays of the click sound, including those already finished.
int clicks(const Game& g) {
    int n = 0;
    for (const auto& s : g.host.audio->record()) n += s.clip == "click";
    return n;
}

TEST(SettingsScreen, ItsControlsReachTheSettings) {
    Game g;
    g.host.prefs->setFloat("master volume", 0.3f);
    g.withMusic();
    g.open("Settings");
    for (const auto& e : g.host.log.entries()) EXPECT_NE(e.level, sw::LogLevel::error) << e.text;

    // The scene started at frame 3; the clicks come after.
    ASSERT_LT(g.host.engine.time().frameCount, 10);
    Finger finger(g, R"([{"frame": 10, "click": "Canvas/Panel/MuteSwitch"},
                         {"frame": 20, "click": "Canvas/Panel/DefaultButton"},
                         {"frame": 30, "click": "Canvas/Panel/SaveButton"}])");
    // Runs up to frame 15, past the mute click at 10 and short of the next at 20. From frame 4,
    // for example, that is 11 frames.
    g.frames(15 - static_cast<int>(g.host.engine.time().frameCount));
    EXPECT_TRUE(g.host.audio->paused());
    EXPECT_EQ(g.host.prefs->getInt("MUTED", -1), 1);

    g.frames(10);
    EXPECT_FLOAT_EQ(g.at<sw::Slider>("Canvas/Panel/VolumeSlider").value(), 0.8f);
    // At frame 25 the default button has moved the slider to 0.8, but the stored volume stays 0.3
    // until Save is clicked at frame 30.
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat("master volume", -1), 0.3f);

    // Looks the note up on each call, so the colour read is the current one.
    auto noteAlpha = [&] { return g.at<sw::Text>("Canvas/Panel/SavedNote").color.a; };
    EXPECT_EQ(noteAlpha(), 0) << "nothing said before Save";
    g.frames(10);
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat("master volume", -1), 0.8f);
    EXPECT_EQ(clicks(g), 3) << "every button answers with the click sound";
    EXPECT_EQ(noteAlpha(), 1) << "Save says it saved";
    g.frames(150);
    EXPECT_EQ(noteAlpha(), 0) << "and the note goes away again";
}

// One way out of the screen, with the platform it is tried on and the volume expected in the store
// afterwards.
struct Way {
    const char* script;
    sw::Application::Platform platform;
    float storedAfter;  // the slider was moved to 0.55 before leaving
};

class LeavingSettings : public ::testing::TestWithParam<Way> {};

// The home button only leaves; Android's back key leaves and keeps the slider too.
TEST_P(LeavingSettings, LeadsToTheMainMenuWithTheMusicStillOn) {
    Game g{GetParam().platform};
    g.host.prefs->setFloat("master volume", 0.3f);
    g.withMusic();
    g.open("Settings");
    // Moves the slider without saving, so the stored 0.3 and the shown 0.55 differ when the screen
    // is left.
    g.at<sw::Slider>("Canvas/Panel/VolumeSlider").setValue(0.55f);
    Finger finger(g, GetParam().script);
    g.frames(60);
    EXPECT_EQ(g.host.engine.scenes().activeName(), "Main Menu");
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat("master volume", -1), GetParam().storedAfter);
    EXPECT_EQ(g.musicPlayers(), 1);
    // The music follows the slider at once, so 0.55 is heard in both cases, even where the store
    // still says 0.3.
    EXPECT_FLOAT_EQ(g.heardMusicVolume(), 0.55f);
}

// The home button on desktop leaves 0.3 stored, while Escape on Android, pressed at frame 10 and
// released at 11, stores 0.55.
INSTANTIATE_TEST_SUITE_P(Table, LeavingSettings,
                         ::testing::Values(Way{R"([{"frame": 10, "click": "Canvas/BackButton"}])",
                                               sw::Application::Platform::desktop, 0.3f},
                                           Way{R"([{"frame": 10, "key": {"name": "Escape", "down": true}},
                                                   {"frame": 11, "key": {"name": "Escape", "up": true}}])",
                                               sw::Application::Platform::android, 0.55f}));

}  // namespace
