/*
 * Plays the "Side Scroller" scene through MenuGame and checks what shows on screen, where the
 * runner stands and what the input state reports. Input comes from a script played frame by frame,
 * from held keys and clicks, or from single touches queued in TouchFeed. Its effects appear as
 * frames run, so the checks follow the frames that carry them. Each test builds its own MenuGame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/input_script.h"
#include "menus/menu_game.h"
#include "sidescroller/character.h"
#include "ui/text.h"
#include "ui/touch_control.h"

using namespace sw;
using menus_test::MenuGame;
using Platform = Application::Platform;

namespace {

// One touch event handed to the engine at the start of the next frame, as the window would.
struct TouchFeed : System {
    std::function<void()> next;
    void readEvents() override {
        if (next) next();
        // Cleared after the call, so one queued touch is delivered once and later frames pass
        // nothing until another is queued.
        next = nullptr;
    }
};

struct CourseCase {
    Platform platform;
    bool touchSetting;  // the desktop setting that shows the on-screen controls
    const char* script;
    bool touch;         // the way that must steer
};

class CourseRun : public ::testing::TestWithParam<CourseCase> {};

// A whole run through the course, played as a person would: the keyboard, or thumbs on the
// on-screen controls. It passes the gaps, the double-jump gap and the drop, and reaches the flag.
TEST_P(CourseRun, ReachesTheGoalWithTheWayOfSteeringItChose) {
    const CourseCase& run = GetParam();
    MenuGame g(run.platform);
    // Set before the scene opens, because the checks right after open() already expect the
    // controls to match it.
    if (run.touchSetting) g.host.project.settings["touchControlsOnDesktop"] = "yes";
    g.open("Side Scroller");
    EXPECT_EQ(g.shown("Canvas/TouchControls"), run.touch);
    EXPECT_EQ(g.shown("Canvas/Hud/TouchHint"), run.touch);
    EXPECT_EQ(g.shown("Canvas/Hud/KeysHint"), !run.touch);
    SceneObject* runner = g.find("Runner");
    ASSERT_NE(runner, nullptr);
    // Both controllers sit on the runner and exactly one may be enabled; with both on, one input
    // could steer twice.
    EXPECT_EQ(runner->getComponent<stepwise::PlayerController>()->enabled(), !run.touch);
    EXPECT_EQ(runner->getComponent<stepwise::PlayerController_m>()->enabled(), run.touch);

    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(loadInputScript(std::string(STEPWISE_FIXTURES_DIR "/sidescroller/") + run.script, steps, error)) << error;
    InputScriptPlayer player(g.host.engine, g.host.input, std::move(steps));
    g.host.engine.addSystem(player);
    int mostClouds = 0;
    bool finished = false;
    // The frame limit makes a runner stuck at a gap fail with its x position instead of looping
    // forever.
    for (int i = 0; i < 2000 && !finished; ++i) {
        g.frames(1);
        int clouds = 0;
        // Adds 1 for each live cloud and skips objects already marked destroyed. The peak is kept
        // because clouds may be gone by the finish: counts of 0, 2, 1, 0 leave mostClouds at 2.
        for (const auto& o : g.host.engine.scene().objects()) clouds += !o->destroyed() && o->name() == "Cloud";
        mostClouds = std::max(mostClouds, clouds);
        finished = g.shown("Canvas/Finished");
    }
    EXPECT_TRUE(finished) << "stopped at x " << runner->transform().position().x;
    EXPECT_GT(runner->transform().position().x, 165);
    EXPECT_GE(mostClouds, 1) << "the air jumps leave clouds";
    const float stopX = runner->transform().position().x;
    g.frames(60);
    EXPECT_NEAR(runner->transform().position().x, stopX, 0.01) << "the run is over: it stops at the flag";
    EXPECT_EQ(g.find("Canvas/Finished/Panel/Body")->getComponent<sw::Text>()->text,
              "You ran and jumped all the way to the flag.")
        << "no boost was used";
    EXPECT_EQ(g.sounds("win"), 1);
    EXPECT_EQ(g.errors(), 0);
}

// The last two rows share a touch script, so the desktop row shows that the setting alone switches
// the way of steering.
INSTANTIATE_TEST_SUITE_P(Table, CourseRun,
                         ::testing::Values(CourseCase{Platform::desktop, false, "keyboard_run.json", false},
                                           CourseCase{Platform::android, false, "touch_run.json", true},
                                           CourseCase{Platform::desktop, true, "touch_run.json", true}));

TEST(Course, KeysDoNotSteerTheTouchVariant) {
    MenuGame g(Platform::android);
    g.open("Side Scroller");
    const float x0 = g.find("Runner")->transform().position().x;
    g.holdKey("Right", 60);
    // Exact equality is intended: the key must not move the runner sideways at all. Height is not
    // compared.
    EXPECT_EQ(g.find("Runner")->transform().position().x, x0);
}

TEST(Course, LevelSelectOpensItAndHomeAndTheBackKeyLeadToTheMainMenu) {
    {
        MenuGame g;
        g.open("LevelProgress");
        g.click("Canvas/SideScrollerButton");
        ASSERT_TRUE(g.runUntil("Side Scroller"));
        // Build indices start at 0, so in a list of 12 scenes the last one has index 11.
        EXPECT_EQ(g.buildIndex(), static_cast<int>(g.host.engine.scenes().buildList().size()) - 1) << "last in the list";
        g.click("Canvas/Hud/HomeButton");
        EXPECT_TRUE(g.runUntil("Main Menu"));
    }
    MenuGame g(Platform::android);
    g.open("Side Scroller");
    g.holdKey("Escape", 1);
    EXPECT_TRUE(g.runUntil("Main Menu"));
}

TEST(Course, TheFinishPanelRestartsTheRun) {
    MenuGame g;
    g.open("Side Scroller");
    // Shows the panel directly, so the button can be tested without playing the course.
    g.find("Canvas/Finished")->setActive(true);
    g.click("Canvas/Finished/Panel/AgainButton");
    g.frames(2);
    EXPECT_EQ(g.sceneName(), "Side Scroller");
    // The scene name is the same before and after a restart, so the hidden panel is the real
    // evidence that the click took effect.
    EXPECT_FALSE(g.shown("Canvas/Finished"));
}

// Two thumbs: one on an arrow, one on jump; letting go of one arrow while the other is held
// leaves the axis to the held one.
TEST(TouchControls, EveryTouchCountsAndAReleasedArrowLeavesTheOtherOne) {
    MenuGame g(Platform::android);
    g.open("Side Scroller");
    Input& in = g.host.input;
    TouchFeed feed;
    g.host.engine.addSystem(feed);
    // Queues one event and runs the frame that delivers it, so the checks after each call see its
    // result.
    auto touch = [&](int id, Vec2 at, TouchPhase phase) {
        feed.next = [&in, id, at, phase] { in.touchEvent(id, at, phase); };
        g.frames(1);
    };
    const Vec2 left{170, 170}, right{430, 170}, jump{1740, 190};
    touch(0, right, TouchPhase::began);
    EXPECT_EQ(in.virtualAxis("Horizontal"), 1);
    touch(1, jump, TouchPhase::began);
    EXPECT_TRUE(in.button("Jump"));
    EXPECT_EQ(in.virtualAxis("Horizontal"), 1) << "the arrow stays held under the other thumb";
    touch(1, jump, TouchPhase::ended);
    EXPECT_FALSE(in.button("Jump"));
    // Finger 1 is used again while finger 0 still holds the right arrow. The newer press wins,
    // giving -1 rather than the sum 0.
    touch(1, left, TouchPhase::began);
    EXPECT_EQ(in.virtualAxis("Horizontal"), -1);
    touch(1, left, TouchPhase::ended);
    EXPECT_EQ(in.virtualAxis("Horizontal"), 1) << "back to the arrow still held";
    touch(0, right, TouchPhase::ended);
    EXPECT_EQ(in.virtualAxis("Horizontal"), 0);
}

}  // namespace
