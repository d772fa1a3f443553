/*
 * Runs a scene whose start card is saved hidden and checks when the card is seen and when the
 * sound and burst come. StartGame loads the scene in its constructor, so a test begins before any
 * frame and moves on through seconds(). The last two tests use the shipped levels instead: they
 * walk the build list, start each entry named like a puzzle level and look into its canvas.
 */
#include <gtest/gtest.h>

#include <regex>

#include "level/on_start_level.h"
#include "support/headless.h"
#include "ui/text.h"

using namespace sw;
using stepwise::OnStartLevel;

namespace {

// The pop-up is saved hidden: the component alone must show it.
const char* kScene = R"({"name": "Start", "objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"id": "card", "name": "Card", "active": false},
  {"id": "starter", "name": "Starter", "position": [1, 2],
   "components": [{"type": "OnStartLevel", "popUp": "#card", "particleEffect": "Effects/PopUp", "Sfx": "pop"}]}]})";

struct StartGame : test::HeadlessGame {
    StartGame() { EXPECT_TRUE(loadText(kScene)); }
    bool shown() { return host.engine.scene().find("Card")->activeSelf(); }
    int pops() {
        int n = 0;
        // The volume is part of the match, so a pop played at another loudness is not counted.
        for (const auto& s : host.audio->record()) n += s.clip == "pop" && s.volume == 0.7f;
        return n;
    }
    SceneObject* burst() { return host.engine.scene().find("PopUpPuff"); }
    // Half is added before the cast so that a product just under a whole number is not cut short:
    // 0.2 s gives 12 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST(StartPopUp, ShowsFromTheFirstFrameAndLeavesAfterSixSecondsWithSoundAndBurst) {
    StartGame g;
    EXPECT_TRUE(g.shown()) << "shown at creation, before any frame";
    g.seconds(5.9);
    EXPECT_TRUE(g.shown());
    EXPECT_EQ(g.pops(), 0);
    EXPECT_EQ(g.burst(), nullptr);
    // 354 frames and now 12 more make 366, or 6.1 s, so the checks close in on the six-second mark
    // from both sides.
    g.seconds(0.2);
    EXPECT_FALSE(g.shown());
    EXPECT_EQ(g.pops(), 1);
    ASSERT_NE(g.burst(), nullptr);
    EXPECT_EQ(g.burst()->transform().position(), (Vec3{1, 2, 0})) << "where the component stands";
    g.seconds(10);
    EXPECT_EQ(g.pops(), 1) << "once per load";
}

TEST(StartPopUp, WaitsInGameTimeSoAPausedLevelKeepsIt) {
    StartGame g;
    g.host.engine.time().timeScale = 0;
    // These 1200 frames add no game time, so the full six seconds must still lie ahead afterwards.
    g.seconds(20);
    EXPECT_TRUE(g.shown());
    g.host.engine.time().timeScale = 1;
    g.seconds(5.9);
    EXPECT_TRUE(g.shown());
    g.seconds(0.2);
    EXPECT_FALSE(g.shown());
}

TEST(StartPopUp, ClosingItEarlyStillEndsWithTheSoundAndBurst) {
    StartGame g;
    g.seconds(2);
    g.host.engine.scene().findFirst<OnStartLevel>()->ClosePopUp();
    EXPECT_FALSE(g.shown());
    g.seconds(4.1);
    EXPECT_EQ(g.pops(), 1);
    EXPECT_NE(g.burst(), nullptr);
    EXPECT_FALSE(g.shown());
}

TEST(StartPopUp, StaysWhenItsCarrierGoesAwayFirst) {
    StartGame g;
    g.seconds(1);
    g.host.engine.scene().find("Starter")->setActive(false);
    // If the wait still ran, 9 s in all would be well past its end.
    g.seconds(8);
    EXPECT_TRUE(g.shown());
    EXPECT_EQ(g.pops(), 0);
}

// Every puzzle level of the build list opens with a start pop-up that names it.
TEST(StartPopUp, EveryPuzzleLevelHasOneNamingIt) {
    test::HeadlessGame g;
    const std::regex puzzle("Level [0-9]+");
    int levels = 0;
    for (const auto& entry : g.host.engine.scenes().buildList()) {
        // The whole name has to fit the pattern, so "Level 12" is taken and a menu scene is not.
        if (!std::regex_match(entry.name, puzzle)) continue;
        ++levels;
        ASSERT_TRUE(g.start(entry.name)) << entry.name;
        g.frames(1);
        auto* start = g.host.engine.scene().findFirst<OnStartLevel>();
        ASSERT_NE(start, nullptr) << entry.name << " has no OnStartLevel";
        ASSERT_TRUE(start->popUp && start->popUp->activeSelf()) << entry.name;
        SceneObject* title = g.host.engine.scene().find("Canvas/StartPopUp/Title");
        ASSERT_NE(title, nullptr) << entry.name;
        EXPECT_EQ(title->getComponent<Text>()->text, entry.name);
    }
    // Without this count an empty build list would pass with nothing checked.
    EXPECT_GE(levels, 3);
}

}  // namespace

namespace {

// The panel that ends the game shows the character, on whichever level has the last exit.
TEST(FinishPanel, TheLastLevelShowsTheFinishCharacter) {
    test::HeadlessGame g;
    const std::regex puzzle("Level [0-9]+");
    int lastLevels = 0;
    for (const auto& entry : g.host.engine.scenes().buildList()) {
        if (!std::regex_match(entry.name, puzzle)) continue;
        ASSERT_TRUE(g.start(entry.name)) << entry.name;
        // A level without the tagged exit is skipped, and the count at the end demands that
        // exactly one has it.
        if (!g.host.engine.scene().findWithTag("ExitGroundAtLastLevel")) continue;
        ++lastLevels;
        SceneObject* walker = g.host.engine.scene().find("Canvas/Finished/Panel/Walker");
        ASSERT_NE(walker, nullptr) << entry.name << ": the finish panel has no character";
        EXPECT_NE(walker->getComponent<stepwise::PlayerAtFinish>(), nullptr) << entry.name;
    }
    EXPECT_EQ(lastLevels, 1);
}

}  // namespace
