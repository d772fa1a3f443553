/*
 * Exercises the timed walker: its clock, the rule for storing a best time, and which triggers it
 * obeys or ignores. Most tests build a small scene from JSON text and wrap it in TimedGame, which
 * can store a best before loading and put the walker straight on the exit. The last two play the
 * shipped level through input scripts and read the result from the preferences and labels. A
 * finish or a death removes the walker, so tests read its state beforehand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <optional>

#include "app/input_script.h"
#include "core/number_format.h"
#include "level/health.h"
#include "level/player_at_level2.h"
#include "prefs/prefs_store.h"
#include "support/headless.h"
#include "ui/text.h"

using namespace sw;
using stepwise::Health;
using stepwise::PlayerAtLevel2;

namespace {

// Ground, the timed walker with hearts, its three labels, and tagged triggers far to the right
// that a test moves the walker onto.
std::string timedScene(const std::string& extraObjects = "") {
    // The ground is 1 high around y -4, so its top is at -3.5; the walker, 0.9 high at y -3.05,
    // stands exactly on it, with its feet marker on the same line. The object list stays open at
    // the end so that extraObjects can be appended before the closing brackets.
    return R"({"name": "Timed", "objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]},
      {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -4],
       "components": [{"type": "BoxCollider", "size": [80, 1]}]},
      {"id": "start", "name": "Start", "position": [-8, -3.05]},
      {"id": "time", "name": "Time", "components": [{"type": "Text", "text": "?"}]},
      {"id": "best", "name": "Best", "components": [{"type": "Text", "text": "?"}]},
      {"id": "news", "name": "News", "components": [{"type": "Text", "text": ""}]},
      {"id": "walker", "name": "Walker", "tag": "Player", "layer": "Player", "position": [-8, -3.05],
       "components": [{"type": "RigidBody", "bodyType": "dynamic", "fixedRotation": true},
                      {"type": "BoxCollider", "size": [0.5, 0.9]},
                      {"type": "PlayerAtLevel2", "speed": 2.5, "groundCheck": "#feet", "checkRadius": 0.1,
                       "whatIsGround": ["Ground"], "jumpForce": 7, "startPosition": "#start",
                       "onReachDestUI": "#done", "textBox": "#time", "highScoreText": "#best",
                       "newLowScoreDisplay": "#news", "jumpSFX": "jump", "winningSFX": "win",
                       "deathSFX": "death", "onClickSFX": "click", "deathVFX": "Effects/Death",
                       "bloodStain": "Effects/BloodStain", "winningVFX": "Effects/Win"},
                      {"type": "Health", "health": 3, "numOfHearts": 3, "popup": "#life", "deathPopUp": "#death"}],
       "children": [{"id": "feet", "name": "Feet", "position": [0, -0.45]}]},
      {"id": "done", "name": "Done", "active": false},
      {"id": "life", "name": "LifePopUp", "active": false},
      {"id": "death", "name": "DeathPopUp", "active": false},
      {"name": "Exit", "tag": "ExitGround", "position": [30, -3.05],
       "components": [{"type": "BoxCollider", "size": [0.6, 1.2], "isTrigger": true}]})" +
           extraObjects + "]}";
}

// The text begins with a comma because it follows the exit in the object list. The trigger sits at
// the walker's own height, so walking along the ground reaches it.
std::string trigger(const std::string& name, const std::string& tag, float x) {
    return R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, -3.05], "components": [{"type": "BoxCollider", "size": [0.6, 0.8], "isTrigger": true}]})";
}

struct TimedGame : test::HeadlessGame {
    explicit TimedGame(const std::string& text = timedScene(), std::optional<float> storedBest = {}) {
        // Stored before the scene loads, so the walker finds it when it first fills the best
        // label.
        if (storedBest) host.prefs->setFloat("HighScoreAtLevel2", *storedBest);
        EXPECT_TRUE(loadText(text));
        frames(30);  // settle on the ground
    }
    SceneObject* walker() { return host.engine.scene().find("Walker"); }
    // Only valid while the walker is in the scene; after a finish or a death the lookup gives
    // null.
    PlayerAtLevel2& player() { return *walker()->getComponent<PlayerAtLevel2>(); }
    std::string label(const std::string& name) { return host.engine.scene().find(name)->getComponent<Text>()->text; }
    bool active(const std::string& name) { return host.engine.scene().find(name)->activeSelf(); }
    int sounds(const std::string& clip) {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == clip;
        return n;
    }
    // Puts the walker on the exit and lets one physics step find it, with the clock at t.
    void finishAt(float t) {
        // Set directly, so a case can finish at an exact time without running that many frames.
        player().timeStart = t;
        walker()->transform().setPosition({30, -3.05f, 0});
        host.frame(0.02);  // exactly one physics step
    }
};

// One finish. An empty stored means no best exists beforehand; an empty storedAfter means the key
// must still be absent afterwards.
struct BestTime {
    const char* what;
    std::optional<float> stored;
    bool timerStarted;
    float finish;
    std::optional<float> storedAfter;
    const char* bestShown;  // after the finish
    const char* announced;
};

class BestTimeRule : public ::testing::TestWithParam<BestTime> {};

TEST_P(BestTimeRule, OnlyAStrictlyLowerTimedRunIsStoredShownAndAnnounced) {
    const BestTime& c = GetParam();
    TimedGame g(timedScene(), c.stored);
    // Starting comes before finishAt, which then overwrites the clock; the start is what makes the
    // run count as timed.
    if (c.timerStarted) g.player().timeStartButton();
    g.finishAt(c.finish);
    EXPECT_EQ(g.walker(), nullptr) << c.what;
    EXPECT_TRUE(g.active("Done")) << c.what;
    EXPECT_EQ(g.sounds("win"), 1) << c.what;
    // Compared exactly: the finish records the clock as it was set. Adding the 0.02 s step first
    // would turn 42.5 into 42.52.
    if (c.storedAfter) EXPECT_EQ(g.host.prefs->getFloat("HighScoreAtLevel2", -1), *c.storedAfter) << c.what;
    else EXPECT_FALSE(g.host.prefs->hasKey("HighScoreAtLevel2")) << c.what;
    EXPECT_EQ(g.label("Best"), c.bestShown) << c.what;
    EXPECT_EQ(g.label("News"), c.announced) << c.what;
}

// With nothing stored, a run has to be under 99: 42.5 is kept, while 99 itself is not. With 30
// stored, 29.75 replaces it and an equal 30 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, BestTimeRule,
    ::testing::Values(
        BestTime{"first finish under 99", {}, true, 42.5f, 42.5f, "42.5", "New LowScore : 42.5"},
        BestTime{"first finish at exactly 99", {}, true, 99.0f, {}, "0", ""},
        BestTime{"first finish over 99", {}, true, 120.25f, {}, "0", ""},
        BestTime{"equal to the best", 30.0f, true, 30.0f, 30.0f, "30", ""},
        BestTime{"just under the best", 30.0f, true, 29.75f, 29.75f, "29.75", "New LowScore : 29.75"},
        BestTime{"slower than the best", 30.0f, true, 31.0f, 30.0f, "30", ""},
        // An untimed finish is no run: taken as 0 s it would be a best nobody could beat.
        BestTime{"never started, fresh", {}, false, 0.0f, {}, "0", ""},
        BestTime{"never started, with a best", 30.0f, false, 0.0f, 30.0f, "30", ""}));

TEST(TimedWalker, ShowsTheClockInTwoDecimalsAndTheBestInShortestForm) {
    TimedGame fresh;
    EXPECT_EQ(fresh.label("Time"), "0.00");
    EXPECT_EQ(fresh.label("Best"), "0") << "a missing best shows as 0";

    // The eighth digit rounds the seventh up, from 7.750046 to 7.750047.
    TimedGame g(timedScene(), 7.7500467f);
    EXPECT_EQ(g.label("Best"), "7.750047") << "seven significant digits";
    g.player().SetGoOnClick();
    g.frames(60);
    EXPECT_EQ(g.label("Time"), "0.00") << "go alone does not start the clock";
    g.player().timeStartButton();
    // A frame is a sixtieth of a second, so 90 frames show 1.50, and the 3 frames after the reset
    // show 0.05.
    g.frames(90);
    EXPECT_EQ(g.label("Time"), "1.50");

    // Paused: the clock stands still with the game.
    g.host.engine.time().timeScale = 0;
    g.frames(60);
    EXPECT_EQ(g.label("Time"), "1.50");
    g.host.engine.time().timeScale = 1;

    // Reset stops and zeroes the clock but the label keeps the last time until it runs again.
    g.player().timeResetButton();
    g.frames(30);
    // The field is checked apart from the label, since after a reset the two differ.
    EXPECT_EQ(g.player().timeStart, 0);
    EXPECT_EQ(g.label("Time"), "1.50");
    g.player().timeStartButton();
    g.frames(3);
    EXPECT_EQ(g.label("Time"), "0.05");
}

TEST(TimedWalker, TheFinishFrameDoesNotAddToTheRecordedTime) {
    TimedGame g;
    g.player().timeStartButton();
    g.frames(100);
    // Read before the walker is moved, as the player is gone once the exit is found.
    const float t = g.player().timeStart;
    g.walker()->transform().setPosition({30, -3.05f, 0});
    g.frames(3);
    EXPECT_EQ(g.walker(), nullptr);
    const float best = g.host.prefs->getFloat("HighScoreAtLevel2", -1);
    EXPECT_GE(best, t);
    // Three frames are 0.05 s, the most the clock could gain after t was read. A best that was
    // never stored reads as -1 and fails the check above.
    EXPECT_LT(best, t + 0.05f);
    // The clock shows the time that became the best, not a frame more.
    char shown[16];
    // Rounded as the clock label is, so the two texts can be compared directly.
    std::snprintf(shown, sizeof shown, "%.2f", best);
    EXPECT_EQ(g.label("Time"), shown);
}

TEST(TimedWalker, IgnoresRewardsSawsRightArrowsAndTheLastExit) {
    TimedGame g(timedScene(trigger("Right", "RightArrow", -6) + trigger("Reward", "Emoji", -5) +
                           trigger("Saw", "HitBox", -4) + trigger("Last", "ExitGroundAtLastLevel", -3) +
                           trigger("Left", "LeftArrow", -1)));
    g.player().SetGoOnClick();
    // At speed 2.5 the walker covers 6.25 units, from -8 to about -1.75. That is beyond the last
    // exit at -3 but short of the left arrow, whose box it touches at about -1.55.
    g.frames(150);  // past all but the left arrow
    ASSERT_NE(g.walker(), nullptr);
    // Despite its name, moveLeft is true while the walker heads right; the arrow flips it together
    // with the sign of the x scale.
    EXPECT_TRUE(g.player().moveLeft);
    EXPECT_EQ(g.walker()->transform().localScale().x, 1);
    // Counts cannot be negative, so a sum of 0 means none of the three sounds played.
    EXPECT_EQ(g.sounds("pickup") + g.sounds("death") + g.sounds("win"), 0);
    EXPECT_EQ(g.walker()->getComponent<Health>()->health, 3);
    EXPECT_FALSE(g.active("DeathPopUp"));
    g.frames(90);
    EXPECT_FALSE(g.player().moveLeft) << "the left arrow turns it";
    EXPECT_EQ(g.walker()->transform().localScale().x, -1);
}

TEST(TimedWalker, AFatalHazardKillsItButLeavesTheHeartsAlone) {
    TimedGame g(timedScene(trigger("Spikes", "DamageThings", -6.5f)));
    g.player().SetGoOnClick();
    // The walker meets the spikes after 0.95 units, about 23 frames, so 60 leave room to spare.
    g.frames(60);
    EXPECT_EQ(g.walker(), nullptr);
    EXPECT_EQ(g.sounds("death"), 1);
    EXPECT_FALSE(g.active("DeathPopUp"));
    EXPECT_FALSE(g.active("LifePopUp"));
    // Stain first, then the burst, so the burst draws over it.
    std::vector<std::string> spawned;
    for (const auto& o : g.host.engine.scene().objects())
        if (o->name() == "BloodStain" || o->name() == "DeathBurst") spawned.push_back(o->name());
    // Comparing the whole list checks the order and also that each effect was spawned just once.
    EXPECT_EQ(spawned, (std::vector<std::string>{"BloodStain", "DeathBurst"}));
}

// The shipped timed level: the solution finishes it, the best is kept, and a reload shows it.
TEST(TimedWalker, TheSecondLevelKeepsAndShowsItsBestTime) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start("4"));
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(loadInputScript(STEPWISE_ASSETS_DIR "/solutions/Level02.json", steps, error)) << error;
    InputScriptPlayer script(g.host.engine, g.host.input, std::move(steps));
    // The script names widgets by path; the locator turns a path into a point through the live
    // interface, so clicks follow the layout.
    script.setWidgetLocator([&g](const std::string& path, Vec2& c) { return g.host.ui->locate(path, c); });
    g.host.engine.addSystem(script);
    const auto shown = [&g](const char* path) { return g.host.engine.scene().find(path)->getComponent<Text>()->text; };
    // Stops on the first frame the panel is up, and gives up after 1500 frames, 25 s of play; the
    // assert below tells the two apart.
    for (int i = 0; i < 1500 && !g.host.engine.scene().find("Canvas/Complete")->activeSelf(); ++i) g.frames(1);
    ASSERT_TRUE(g.host.engine.scene().find("Canvas/Complete")->activeSelf());
    const float best = g.host.prefs->getFloat("HighScoreAtLevel2", -1);
    EXPECT_GT(best, 1.0f);
    EXPECT_LT(best, 20.0f);
    // The best is written in its shortest form in both places, while the clock keeps two decimals.
    EXPECT_EQ(shown("Canvas/Complete/Panel/NewLowScore"), "New LowScore : " + formatGeneral(best));
    EXPECT_EQ(shown("Canvas/Hud/Clock/Best/Value"), formatGeneral(best));
    EXPECT_EQ(shown("Canvas/Hud/Clock/Time/Value"), formatF2(best));

    g.host.engine.scenes().load("Level 2");
    g.frames(2);
    // After the reload the best has to come from the preferences, while the clock label starts
    // over.
    EXPECT_EQ(shown("Canvas/Hud/Clock/Best/Value"), formatGeneral(best));
    EXPECT_EQ(shown("Canvas/Hud/Clock/Time/Value"), "0.00");
}

// Go alone still finishes the timed level, but the turn arrow of the player's own, placed well,
// makes a best worth beating.
TEST(TimedWalker, GoAloneFinishesTheSecondLevelSlowerThanAGoodArrangement) {
    // Each call plays a fresh game, so the best it returns is that run's own time, or -1 if the
    // level was not finished. It uses EXPECT because the ASSERT macros need a function that
    // returns nothing.
    auto finishTime = [](const char* script) {
        test::HeadlessGame g;
        EXPECT_TRUE(g.start("4"));
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(loadInputScript(script, steps, error)) << error;
        InputScriptPlayer player(g.host.engine, g.host.input, std::move(steps));
        player.setWidgetLocator([&g](const std::string& path, Vec2& c) { return g.host.ui->locate(path, c); });
        g.host.engine.addSystem(player);
        for (int i = 0; i < 1500 && !g.host.engine.scene().find("Canvas/Complete")->activeSelf(); ++i) g.frames(1);
        return g.host.prefs->getFloat("HighScoreAtLevel2", -1);
    };
    test::TempDir dir;
    const auto goAlone = dir.path / "go.json";
    // The temporary stream closes with the statement, so the script is complete before finishTime
    // loads it.
    std::ofstream(goAlone) << R"([{"frame": 30, "click": "Canvas/Hud/GoButton"}])";
    const float alone = finishTime(goAlone.c_str());
    const float arranged = finishTime(STEPWISE_ASSETS_DIR "/solutions/Level02.json");
    EXPECT_GT(alone, 0) << "go alone finishes";
    // Needed for the comparison below: an unfinished arranged run gives -1, and doubling that
    // would let nearly any time pass.
    EXPECT_GT(arranged, 0);
    EXPECT_GT(alone, arranged * 2) << "the arrangement decides the time";
}

}  // namespace
