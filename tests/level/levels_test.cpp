#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <mutex>

#include "app/input_script.h"
#include "audio/audio.h"
#include "level/level_script.h"
#include "level/player.h"
#include "prefs/atomic_file.h"
#include "settings/player_prefs_controller.h"
#include "support/headless.h"

namespace {

// A level's place in the build list and its script's file name. The place is the level number plus
// 2, so Level01 is 3.
struct Shipped {
    int buildIndex;
    const char* solution;
};

// Either panel: the last level shows its own.
bool throughTheExit(test::HeadlessGame& g) {
    for (const char* path : {"Canvas/Complete", "Canvas/Finished"}) {
        // A level need not have both panels, so a path that finds nothing is passed over.
        const sw::SceneObject* panel = g.host.engine.scene().find(path);
        if (panel && panel->activeSelf()) return true;
    }
    return false;
}

// Replays an input script through the real hit test and runs until a panel shows.
bool play(test::HeadlessGame& g, const std::string& script, int maxFrames) {
    std::vector<sw::ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(sw::loadInputScript(script, steps, error)) << error;
    sw::InputScriptPlayer player(g.host.engine, g.host.input, std::move(steps));
    player.setWidgetLocator([&g](const std::string& path, sw::Vec2& c) { return g.host.ui->locate(path, c); });
    g.host.engine.addSystem(player);
    for (int i = 0; i < maxFrames; ++i) {
        g.frames(1);
        if (throughTheExit(g)) return true;
    }
    return false;
}

bool solve(test::HeadlessGame& g, const Shipped& level, int maxFrames = 1500) {
    return play(g, std::string(STEPWISE_ASSETS_DIR "/solutions/") + level.solution, maxFrames);
}

class ShippedLevels : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLevels, LoadCleanlyAndAreSolvedByTheirScripts) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start(std::to_string(GetParam().buildIndex)));
    ASSERT_TRUE(solve(g, GetParam())) << "not solved: " << GetParam().solution;
    for (const auto& e : g.host.log.entries()) EXPECT_NE(e.level, sw::LogLevel::error) << e.text;
    // A finished level has no walker left, and the closed death pop-up below tells this apart from
    // a walker that died.
    EXPECT_EQ(g.host.engine.scene().find("Walker"), nullptr);
    EXPECT_FALSE(g.host.engine.scene().find("Canvas/DeathPopUp")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedLevels,
                         ::testing::Values(Shipped{3, "Level01.json"}, Shipped{4, "Level02.json"},
                                           Shipped{5, "Level03.json"}, Shipped{6, "Level04.json"},
                                           Shipped{7, "Level05.json"}, Shipped{8, "Level06.json"},
                                           Shipped{9, "Level07.json"}, Shipped{10, "Level08.json"},
                                           Shipped{11, "Level09.json"}, Shipped{12, "Level10.json"},
                                           Shipped{13, "Level11.json"}, Shipped{14, "Level12.json"},
                                           Shipped{15, "Level13.json"}, Shipped{16, "Level14.json"},
                                           Shipped{17, "Level15.json"}, Shipped{18, "Level16.json"},
                                           Shipped{19, "Level17.json"}, Shipped{20, "Level18.json"}));

// The levels with laser guns: the careful arrangement of the script loses no heart, while the
// guns do fire.
TEST(LaserLevels, AreSolvedWithEveryHeartWhileTheGunsFire) {
    for (const Shipped& level : {Shipped{10, "Level08.json"}, Shipped{11, "Level09.json"}, Shipped{12, "Level10.json"},
                                 Shipped{13, "Level11.json"}, Shipped{14, "Level12.json"}}) {
        test::HeadlessGame g;
        ASSERT_TRUE(g.start(std::to_string(level.buildIndex)));
        ASSERT_TRUE(solve(g, level)) << level.solution;
        int shots = 0, hurts = 0;
        for (const auto& s : g.host.audio->record()) {
            shots += s.clip == "laser";
            hurts += s.clip == "hurt";
        }
        EXPECT_GT(shots, 0) << level.solution;
        EXPECT_EQ(hurts, 0) << level.solution;
    }
}

// Ways through that skipped a level's idea in play (the portal exit dropped by the door, the
// turn arrow dropped in front of the walker): the bounds on those pieces must stop them.
class Shortcuts : public ::testing::TestWithParam<Shipped> {};

TEST_P(Shortcuts, DoNotCompleteTheLevel) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start(std::to_string(GetParam().buildIndex)));
    EXPECT_FALSE(play(g, std::string(STEPWISE_FIXTURES_DIR "/shortcuts/") + GetParam().solution, 1800))
        << GetParam().solution;
    EXPECT_EQ(g.host.prefs->getInt("levelsUnlocked", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Shortcuts,
                         ::testing::Values(Shipped{18, "Level16_exit_by_the_door.json"},
                                           Shipped{19, "Level17_turn_at_the_start.json"}));

class PuzzleLevels : public ::testing::TestWithParam<int> {};

// Nothing arranged, go pressed: the walker must not get through (it dies or is stuck).
TEST_P(PuzzleLevels, GoAloneDoesNotCompleteThem) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start(std::to_string(GetParam())));
    g.frames(20);
    g.host.engine.scene().findFirst<stepwise::Player>()->SetGoOnClick();
    // Stops as soon as a panel shows; otherwise the walker gets 1800 frames, more than the 1500
    // that solve() allows a script.
    for (int i = 0; i < 1800 && !throughTheExit(g); ++i) g.frames(1);
    EXPECT_FALSE(throughTheExit(g));
    // Nothing was stored beforehand, so 0 is the default coming back and shows that no progress
    // was written.
    EXPECT_EQ(g.host.prefs->getInt("levelsUnlocked", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PuzzleLevels, ::testing::Values(5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20));

struct Progress {
    int stored;  // -1: absent
    int after;
    bool byPass;  // through LevelScript.Pass instead of the exit
};

class ProgressRule : public ::testing::TestWithParam<Progress> {};

TEST_P(ProgressRule, CompletingTheFirstLevelOnlyEverRaisesTheStoredProgress) {
    test::HeadlessGame g;
    // A negative value leaves the key unset, as in a new player's store.
    if (GetParam().stored >= 0) g.host.prefs->setInt("levelsUnlocked", GetParam().stored);
    ASSERT_TRUE(g.start("3"));
    if (GetParam().byPass) {
        auto& script = g.host.engine.scene().find("Navigation")->addComponent<stepwise::LevelScript>();
        std::string error;
        // Called by its registered name, as an operation bound in a scene would be, and not as a
        // C++ method.
        ASSERT_TRUE(sw::TypeRegistry::call(script, "Pass", {}, &error)) << error;
        g.frames(1);
    } else {
        ASSERT_TRUE(solve(g, {3, "Level01.json"}));
    }
    // The default of -99 matches no expected value, so a key that was never written cannot pass.
    EXPECT_EQ(g.host.prefs->getInt("levelsUnlocked", -99), GetParam().after);
    // Handed to the writer at the end of the frame it changed in: once that write has ended,
    // a kill loses nothing.
    g.host.prefs->waitForWrites();
    EXPECT_FALSE(g.host.prefs->dirty());
}

// Completing build index 3 stores 4, the next one, unless more is there already: absent, 1 and 3
// become 4, while 5 stays 5. Both ways of completing must agree.
INSTANTIATE_TEST_SUITE_P(Table, ProgressRule,
                         ::testing::Values(Progress{-1, 4, false}, Progress{5, 5, false}, Progress{3, 4, false},
                                           Progress{1, 4, false}, Progress{-1, 4, true}, Progress{5, 5, true},
                                           Progress{3, 4, true}, Progress{1, 4, true}));

// The completion frame hands its save to the background: it ends while the disk is held, the
// store says dirty until the write is through, and quitting waits for it.
TEST(ProgressSave, TheCompletionFrameDoesNotWaitForTheDiskAndQuitDoes) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start("3"));
    const auto file = g.prefsDir.path / "prefs.json";
    // begun is set by the writer once it has been entered; open is set by the test to let the
    // write go on.
    std::promise<void> begun, open;
    // A promise can be set only once and a second try throws, so call_once covers a writer that is
    // called again.
    std::once_flag once;
    // Shared, because the lambda keeps its own copy and may wait on it in more than one call; a
    // plain future can be neither copied nor read twice.
    std::shared_future<void> gate = open.get_future().share();
    g.host.prefs->setWriter([&, gate](const std::filesystem::path& f, const std::string& text, std::string& error) {
        std::call_once(once, [&] { begun.set_value(); });
        // Bounded only so a fault shows as a failed test instead of a hung one.
        if (gate.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            return error = "never let through", false;
        // The real replacement of the file, reached only after the gate opens.
        return sw::replaceFile(f, text, error);
    });
    auto& script = g.host.engine.scene().find("Navigation")->addComponent<stepwise::LevelScript>();
    std::string error;
    ASSERT_TRUE(sw::TypeRegistry::call(script, "Pass", {}, &error)) << error;
    g.frames(1);
    // Without this wait the checks below might run before the writer was entered. That the frame
    // has returned while the gate is shut shows it did not wait for the disk.
    begun.get_future().wait();
    EXPECT_TRUE(g.host.prefs->dirty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // Must come before shutdown, which waits for the write and would otherwise sit until the
    // writer's 60 seconds ran out.
    open.set_value();
    g.host.shutdown();
    sw::Log log;
    log.setEcho(false);
    // A fresh store reads the file itself, so the 4 below comes from the disk and not from the
    // game's memory.
    sw::PrefsStore stored(file, log);
    stored.load();
    EXPECT_EQ(stored.getInt("levelsUnlocked", -99), 4);
}

TEST(MasterVolume, TheRangeCheckRefusesAndLogs) {
    test::HeadlessGame g;
    using stepwise::PlayerPrefsController;
    // Both ends of the range are allowed. 0.35 comes last on purpose: it is the value the refused
    // calls below must leave in place.
    for (float ok : {0.0f, 1.0f, 0.35f}) {
        PlayerPrefsController::SetMasterVolume(g.host.engine, ok);
        EXPECT_EQ(PlayerPrefsController::GetMasterVolume(g.host.engine), ok);
    }
    // NaN compares false with everything, so a check that only asks whether the value is below 0
    // or above 1 would let it in.
    for (float bad : {1.01f, -0.01f, std::numeric_limits<float>::quiet_NaN()}) {
        const std::size_t before = g.host.log.entries().size();
        PlayerPrefsController::SetMasterVolume(g.host.engine, bad);
        EXPECT_EQ(PlayerPrefsController::GetMasterVolume(g.host.engine), 0.35f);
        // Exactly one entry for each refusal; ASSERT, because the lines below read the last entry.
        ASSERT_EQ(g.host.log.entries().size(), before + 1);
        EXPECT_EQ(g.host.log.entries().back().text, "Master volume is out of range");
        EXPECT_EQ(g.host.log.entries().back().level, sw::LogLevel::error);
    }
}

}  // namespace
