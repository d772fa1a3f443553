/*
 * Follows the mute switch from the press to its effects: the paused audio, the switch picture and
 * the MUTED preference. The restart test builds a second host on the first run's preference
 * folder, so the choice can only reach it through the stored file. A last test shows that
 * SFXManager resets its own flag without touching audio, preferences or its buttons.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/register_types.h"
#include "prefs/prefs_store.h"
#include "settings/master_volume_setting.h"
#include "settings/sfx_manager.h"
#include "settings_game.h"
#include "ui/image.h"

using settings_test::Game;
using stepwise::MasterVolumeSetting;

namespace {

// A second run of the game on the first run's store folder.
std::unique_ptr<sw::Host> restartOn(const std::filesystem::path& prefsDir) {
    // The folder belongs to the caller and must outlast the returned host, which reads and writes
    // its preferences there.
    sw::HostOptions o;
    o.prefsDir = prefsDir;
    o.echoLog = false;
    auto host = std::make_unique<sw::Host>(o, stepwise::registerGameTypes);
    std::vector<std::string> errors;
    EXPECT_TRUE(host->init(errors));
    std::string error;
    EXPECT_TRUE(host->startScene("Settings", error)) << error;
    host->runFrames(2);
    return host;
}

std::string switchPicture(sw::Engine& engine) {
    return engine.scene().find("Canvas/Panel/MuteSwitch")->getComponent<sw::UiImage>()->sprite.file;
}

TEST(MuteSwitch, PausesTheMusicAndEveryOtherSoundAndShowsIt) {
    Game g;
    g.withMusic();
    g.open("Settings");
    EXPECT_EQ(switchPicture(g.host.engine), "toggle_off.svg");
    g.first<MasterVolumeSetting>().MutePressed();
    g.frames(1);
    EXPECT_TRUE(g.host.audio->paused());
    EXPECT_TRUE(g.musicVoices().front().paused);
    EXPECT_EQ(switchPicture(g.host.engine), "toggle_on.svg");
    // A sound begun during the pause has to be recorded as paused too, so muting covers later
    // sounds as well as those already playing.
    g.host.audio->playOneShot(sw::AudioClip{"click"}, {}, 0.7f);
    EXPECT_TRUE(g.host.audio->record().back().paused);

    g.first<MasterVolumeSetting>().MutePressed();
    g.frames(1);
    EXPECT_FALSE(g.host.audio->paused());
    EXPECT_FALSE(g.musicVoices().front().paused);
    EXPECT_EQ(switchPicture(g.host.engine), "toggle_off.svg");
}

TEST(MuteSwitch, TheChoiceOutlivesARestart) {
    Game first;
    first.open("Settings");
    first.first<MasterVolumeSetting>().MutePressed();
    first.frames(1);
    EXPECT_EQ(first.host.prefs->getInt("MUTED", -1), 1);
    // The first run is shut down before another host opens the same folder, so the two never use
    // the store at once.
    first.host.shutdown();

    auto second = restartOn(first.prefsDir.path);
    EXPECT_TRUE(second->audio->paused());
    EXPECT_TRUE(second->engine.scene().findFirst<MasterVolumeSetting>()->isMuted);
    EXPECT_EQ(switchPicture(second->engine), "toggle_on.svg");

    second->engine.scene().findFirst<MasterVolumeSetting>()->MutePressed();
    second->runFrames(1);
    second->shutdown();
    // The temporary host lives until the end of this full expression, long enough for its audio to
    // be read.
    EXPECT_FALSE(restartOn(first.prefsDir.path)->audio->paused());
}

TEST(MuteSwitch, AfterTheProgressResetTheSoundStaysPausedUntilTheSwitchStartsAgain) {
    Game g;
    g.open("Settings");
    g.first<MasterVolumeSetting>().MutePressed();
    // Clearing the preferences removes MUTED but does not touch the running audio. Level 1
    // therefore stays paused, and the sound returns when the settings scene starts its switch and
    // finds no stored mute.
    g.host.prefs->deleteAll();
    g.open("Level 1");
    EXPECT_TRUE(g.host.audio->paused());
    g.open("Settings");
    EXPECT_FALSE(g.host.audio->paused());
    EXPECT_FALSE(g.first<MasterVolumeSetting>().isMuted);
}

TEST(SFXManager, ClearsItsFlagAtStartAndTouchesNothingElse) {
    Game g;
    ASSERT_TRUE(g.loadText(R"({"name": "Sound buttons", "objects": [
      {"id": "mute", "name": "Mute"}, {"id": "unmute", "name": "UnMute"},
      {"id": "sfx", "name": "Sfx", "components": [
        {"type": "SFXManager", "muteButton": "#mute", "unMuteButton": "#unmute", "isMuted": true}]}]})"));
    auto& sfx = g.at<stepwise::SFXManager>("Sfx");
    EXPECT_TRUE(sfx.isMuted) << "set by the scene until start";
    g.frames(1);
    EXPECT_FALSE(sfx.isMuted);
    EXPECT_TRUE(g.host.engine.scene().find("Mute")->activeSelf());
    EXPECT_TRUE(g.host.engine.scene().find("UnMute")->activeSelf());
    EXPECT_FALSE(g.host.audio->paused());
    // The missing key shows that SFXManager's flag is separate from the stored mute choice.
    EXPECT_FALSE(g.host.prefs->hasKey("MUTED"));
}

}  // namespace
