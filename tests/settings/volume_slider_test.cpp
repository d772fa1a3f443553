/*
 * Checks how the settings screen's volume slider, the music and the preference store keep in step.
 * Moving the slider changes what is heard, while only SaveAndExit writes the value, and the saved
 * note waits for the storage to confirm. Stored values have to be set before the Settings scene
 * opens, because the slider takes its starting value from them. Calls on the controller are made
 * directly, and frames are run where the music or the note needs time to follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/animator.h"
#include "prefs/prefs_store.h"
#include "settings/option_controller.h"
#include "settings_game.h"
#include "ui/slider.h"

using settings_test::Game;
using stepwise::optionController;

namespace {

// The settings screen, reached from a scene that started the music.
struct SettingsScreen : Game {
    // A negative argument means that nothing is stored, so the tests can tell a missing key from a
    // stored 0.
    explicit SettingsScreen(float stored = -1) {
        if (stored >= 0) host.prefs->setFloat("master volume", stored);
        withMusic();
        open("Settings");
    }
    sw::Slider& slider() { return at<sw::Slider>("Canvas/Panel/VolumeSlider"); }
    optionController& options() { return first<optionController>(); }
    // Asks for the key and not its value, as a stored volume equal to the default would look the
    // same as none.
    bool stored() const { return host.prefs->hasKey("master volume"); }
};

// The two screens are temporaries that live to the end of their own statement, long enough to read
// the value. Without a stored volume the slider opens at 0.8.
TEST(VolumeSlider, OpensAtTheStoredVolumeOrTheDefault) {
    EXPECT_FLOAT_EQ(SettingsScreen(0.35f).slider().value(), 0.35f);
    EXPECT_FLOAT_EQ(SettingsScreen().slider().value(), 0.8f);
}

TEST(VolumeSlider, MovingItIsHeardAtOnceButNothingIsStored) {
    SettingsScreen s;
    s.slider().setValue(0.25f);
    s.frames(1);
    EXPECT_FLOAT_EQ(s.heardMusicVolume(), 0.25f);
    // Changing scene takes the slider away, so the volume heard afterwards can no longer come from
    // it.
    s.open("Level 1");  // left without saving: the new volume holds for this run
    s.frames(1);
    EXPECT_FLOAT_EQ(s.heardMusicVolume(), 0.25f);
    EXPECT_FALSE(s.stored());
}

TEST(VolumeSlider, SaveAndExitStoresTheSliderForTheNextRun) {
    auto first = std::make_unique<SettingsScreen>(0.6f);
    first->slider().setValue(0.4f);
    first->options().SaveAndExit();
    // The fallback of -1 lies outside the allowed range, so a missing key cannot pass for a saved
    // volume.
    EXPECT_FLOAT_EQ(first->host.prefs->getFloat("master volume", -1), 0.4f);
    EXPECT_EQ(first->host.engine.scenes().activeName(), "Settings") << "saving loads no scene";
    {
        // On the device before the frame that shows "Settings saved" has ended.
        sw::Log log;
        log.setEcho(false);
        // A second store reads the same file, so this sees what was written and not what the first
        // store holds in memory.
        sw::PrefsStore disk(first->prefsDir.path / "prefs.json", log);
        disk.load();
        EXPECT_FLOAT_EQ(disk.getFloat("master volume", -1), 0.4f);
    }
    first->frames(1);
    first->host.shutdown();

    // Reads the file once more after shutdown, to show that closing the game does not overwrite or
    // drop the saved value.
    sw::PrefsStore next(first->prefsDir.path / "prefs.json", first->host.log);
    next.load();
    EXPECT_FLOAT_EQ(next.getFloat("master volume", -1), 0.4f);
}

// "Settings saved" and what the store's storage answered (none: no answer yet; a desktop
// answers at once, a browser's storage a frame or more later).
struct SavedNoteCase {
    const char* answer;  // "at once", "later", "lost", "none"
    bool shown;
};

class SavedNoteCheck : public ::testing::TestWithParam<SavedNoteCase> {};

// The answer is held back by hand, so the time between saving and confirmation can be stretched
// over several frames.
TEST_P(SavedNoteCheck, ShowsOnlyOnceTheSettingsAreKept) {
    SettingsScreen s(0.6f);
    std::vector<std::function<void(bool, const std::string&)>> waiting;
    const std::string answer = GetParam().answer;
    // The "at once" row keeps the store's own check; the other rows replace it with one that only
    // collects the callbacks.
    if (answer != "at once")
        s.host.prefs->setKeptCheck([&](std::function<void(bool, const std::string&)> kept) { waiting.push_back(std::move(kept)); });
    auto& note = s.at<sw::Animator>("Canvas/Panel/SavedNote");
    s.frames(1);
    s.slider().setValue(0.4f);
    s.options().SaveAndExit();
    s.frames(3);
    if (answer != "at once") EXPECT_NE(note.currentState(), "Shown") << "before the storage has answered";
    // The list is emptied before the callbacks run, so one that asks for another check would add
    // to a new list and not to the one being walked. In the "none" row nothing is called.
    if (answer == "later" || answer == "lost")
        for (auto& kept : std::exchange(waiting, {})) kept(answer == "later", answer == "lost" ? "lost" : "");
    s.frames(2);
    EXPECT_EQ(note.currentState() == "Shown", GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedNoteCheck,
                         ::testing::Values(SavedNoteCase{"at once", true}, SavedNoteCase{"later", true},
                                           SavedNoteCase{"lost", false}, SavedNoteCase{"none", false}));

// Starting from 0.3 makes the default visible as a change, and shows that the stored value is left
// alone.
TEST(VolumeSlider, SetDefaultMovesSliderAndMusicAndStoresNothing) {
    SettingsScreen s(0.3f);
    s.options().SetDefault();
    s.frames(1);
    EXPECT_FLOAT_EQ(s.slider().value(), 0.8f);
    EXPECT_FLOAT_EQ(s.heardMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(s.host.prefs->getFloat("master volume", -1), 0.3f);
}

// A slider whose range reaches past what may be stored.
struct WideSlider {
    float value;
    bool stored;
};

class SaveRangeCheck : public ::testing::TestWithParam<WideSlider> {};

// The slider runs from -1 to 2, so it accepts every value in the table and the controller alone
// has to refuse the bad ones.
TEST_P(SaveRangeCheck, RefusesWhatLiesOutsideZeroToOneWithTheErrorLine) {
    Game g;
    // A known earlier value: after a refusal it must still be 0.5, neither cleared nor replaced by
    // a clamped number.
    g.host.prefs->setFloat("master volume", 0.5f);
    ASSERT_TRUE(g.loadText(R"({"name": "Wide", "objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "slider", "name": "Slider", "components": [{"type": "UIRect"}, {"type": "Slider", "minValue": -1, "maxValue": 2}]}]},
      {"name": "Options", "components": [{"type": "optionController", "volumeSlider": "#slider/Slider"}]}]})"));
    g.frames(1);
    g.at<sw::Slider>("Canvas/Slider").setValue(GetParam().value);
    g.first<optionController>().SaveAndExit();
    EXPECT_FLOAT_EQ(g.host.prefs->getFloat("master volume", -1), GetParam().stored ? GetParam().value : 0.5f);
    EXPECT_EQ(g.logged("Master volume is out of range"), GetParam().stored ? 0 : 1);
}

// Both ends, 0 and 1, may be stored; -0.01 lies just below the range.
INSTANTIATE_TEST_SUITE_P(Table, SaveRangeCheck,
                         ::testing::Values(WideSlider{0.0f, true}, WideSlider{1.0f, true}, WideSlider{0.7f, true},
                                           WideSlider{1.5f, false}, WideSlider{-0.01f, false}));

TEST(VolumeSlider, WithoutMusicTheSliderStillMovesAndTheWarningIsNotRepeated) {
    Game g;
    g.open("Settings");
    g.frames(60);
    // Sixty frames without music give one warning, not one for each frame.
    EXPECT_EQ(g.logged("....."), 1);
    g.at<sw::Slider>("Canvas/Panel/VolumeSlider").setValue(0.2f);
    g.frames(1);
    EXPECT_FLOAT_EQ(g.at<sw::Slider>("Canvas/Panel/VolumeSlider").value(), 0.2f);
    // Music arriving later is picked up; losing it again warns again.
    g.withMusic();
    g.frames(1);
    // The music takes the slider's present value of 0.2, although the slider was moved before
    // there was any music.
    EXPECT_FLOAT_EQ(g.heardMusicVolume(), 0.2f);
    g.first<stepwise::MusicPlayer>().DestroyOnLoad();
    g.frames(30);
    // Thirty frames after the loss the count has risen by just one, so the warning is armed again
    // by music arriving and then stays quiet as before.
    EXPECT_EQ(g.logged("....."), 2);
}

}  // namespace
