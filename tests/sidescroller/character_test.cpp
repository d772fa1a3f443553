/*
 * Runs the side-scrolling character on a small physics scene and checks its jumps, boosts,
 * running, ground test and the clouds it leaves. Input is queued in a feeder and reaches the
 * engine at the start of the next frame, so each helper either runs that frame itself or leaves it
 * to the caller. Speeds are compared with a tolerance, because frames last 1/60 s while physics
 * moves in steps of 0.02 s. Clouds remove themselves after a while, so counts are taken soon after
 * the event that makes them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "anim/animator.h"
#include "input/input.h"
#include "physics/physics_types.h"
#include "physics/rigid_body.h"
#include "scene/templates.h"
#include "sidescroller/character.h"
#include "support/headless.h"

using namespace sw;
using stepwise::SideScrollerCharacter;

namespace {

// Hands input to the engine right after the frame's input reset, as the window would.
struct Feeder : System {
    std::vector<std::function<void()>> next;
    void readEvents() override {
        // The queue is moved out before it runs, so an event that queues another one leaves it for
        // the next frame and does not disturb this loop.
        auto now = std::move(next);
        next.clear();
        for (auto& f : now) f();
    }
};

// Flat ground with its top at y 0, an optional ledge, and the character (mass 2, so one
// jump force of 1000 over a 0.02 s step changes its speed by 10 units/s).
struct RunnerGame : test::HeadlessGame {
    // The box is 2 high, so the feet start at y - 1: a start of 1.1 is a drop of 0.1 to the
    // ground, and 30 leaves plenty of air. Extra objects are pasted in after the ground and must
    // begin with a comma.
    RunnerGame(const std::string& type, float y, const std::string& extra = "") {
        const std::string text = R"({"name": "Run", "objects": [
          {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera"}]},
          {"name": "Ground", "layer": "Ground", "position": [0, -1],
           "components": [{"type": "BoxCollider", "size": [200, 2]}]})" + extra + R"(,
          {"id": "runner", "name": "Runner", "layer": "Player", "position": [0, )" + std::to_string(y) + R"(],
           "components": [{"type": "RigidBody", "fixedRotation": true, "mass": 2},
                          {"type": "BoxCollider", "size": [1, 2], "material": {"friction": 0, "bounciness": 0}},
                          {"type": "Animator", "controller": "Runner"},
                          {"type": ")" + type + R"(", "groundCheck": "#feet", "whatIsGround": ["Ground"]}],
           "children": [{"id": "feet", "name": "Feet", "position": [0, -1]}]}]})";
        // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
        // the test goes on.
        EXPECT_TRUE(loadText(text));
        host.engine.addSystem(feeder);
        frames(2);
    }
    SceneObject& runner() { return *host.engine.scene().find("Runner"); }
    SideScrollerCharacter& character() { return *runner().getComponent<SideScrollerCharacter>(); }
    RigidBody& body() { return *runner().getComponent<RigidBody>(); }
    Animator& anim() { return *runner().getComponent<Animator>(); }
    int clouds() {
        int n = 0;
        // Destroyed objects can still be in the list, so they are left out of the count.
        for (const auto& o : host.engine.scene().objects()) n += !o->destroyed() && o->name() == "Cloud";
        return n;
    }
    // A key held for one frame: it goes down in the first.
    void tap(const std::string& key) {
        // Only the press gets its frame here. The release waits in the queue until the caller runs
        // the next one, so a tap as the last call would leave the key down.
        feeder.next.push_back([this, key] { host.input.key(key, true); });
        frames(1);
        feeder.next.push_back([this, key] { host.input.key(key, false); });
    }
    void hold(const std::string& key, bool down) {
        // Nothing happens until the caller runs a frame, and the key then keeps its state until
        // another call changes it.
        feeder.next.push_back([this, key, down] { host.input.key(key, down); });
    }
    void virtualButton(const std::string& name) {
        // Works like tap: the button is down for the frame run here, and its release waits for the
        // next.
        feeder.next.push_back([this, name] { host.input.setVirtualButton(name, true); });
        frames(1);
        feeder.next.push_back([this, name] { host.input.setVirtualButton(name, false); });
    }
    void virtualAxis(float value) {
        feeder.next.push_back([this, value] { host.input.setVirtualAxis("Horizontal", value); });
    }
    // The change of vertical speed over the next frames, less what gravity did meanwhile.
    float kick(int n = 3) {
        // Measured after the tap's own frame, so the tests rely on the push arriving in a later
        // physics step. Three frames are 0.05 s, for which 0.49 is added back. Two or three steps
        // may fall into that time, with 0.39 or 0.59 of real gravity, hence the tolerance of 0.5.
        const float before = body().velocity().y;
        frames(n);
        return body().velocity().y - before + 9.81f * static_cast<float>(n) / 60;
    }
    Feeder feeder;
};

TEST(SideScroller, JumpAndBoostFollowTheStateTable) {
    // On the ground: a jump, no cloud; a boost does nothing.
    {
        RunnerGame g("PlayerController", 1.1f);
        g.frames(30);
        ASSERT_TRUE(g.character().isGrounded);
        g.tap("Down");
        EXPECT_NEAR(g.kick(), 0, 0.5);
        g.tap("Space");
        EXPECT_NEAR(g.kick(), 10, 0.5);
        EXPECT_EQ(g.clouds(), 0);
        // The flag means that the air jump is used up; a jump from the ground does not touch it.
        EXPECT_FALSE(g.character().doubleJump);
    }
    // Airborne with the air jump: a jump and a cloud, once; then jumps do nothing.
    {
        RunnerGame g("PlayerController", 30);
        ASSERT_FALSE(g.character().isGrounded);
        g.tap("Space");
        EXPECT_NEAR(g.kick(), 10, 0.5);
        EXPECT_EQ(g.clouds(), 1);
        EXPECT_TRUE(g.character().doubleJump);
        // The air jump is spent, so this press must bring neither a push nor a cloud.
        g.tap("Space");
        EXPECT_NEAR(g.kick(), 0, 0.5);
        EXPECT_EQ(g.clouds(), 1);
        // Boosts have no limit: each one pushes down and leaves a cloud.
        for (int i = 1; i <= 3; ++i) {
            g.tap("Down");
            EXPECT_NEAR(g.kick(), -10, 0.5);
            // The clouds add up because the whole block lasts about 20 frames, too short for the
            // first one to vanish.
            EXPECT_EQ(g.clouds(), 1 + i);
        }
    }
}

TEST(SideScroller, JumpAndBoostInOneFrameCancelAndLeaveTwoClouds) {
    RunnerGame g("PlayerController", 30);
    // Both keys go down in one queued call, so the same frame sees them together: +10 and -10
    // cancel, while each action still leaves its cloud and the air jump is spent.
    g.feeder.next.push_back([&g] {
        g.host.input.key("Space", true);
        g.host.input.key("Down", true);
    });
    g.frames(1);
    EXPECT_NEAR(g.kick(), 0, 0.5);
    EXPECT_EQ(g.clouds(), 2);
    EXPECT_TRUE(g.character().doubleJump);
}

TEST(SideScroller, WalkingOffALedgeKeepsTheAirJumpUntilTheGroundGivesItBack) {
    // The ledge spans x -6 to 0 with its top at 5, so the runner starts 0.1 above its right-hand
    // edge and a short run takes it off.
    RunnerGame g("PlayerController", 6.1f,
                 R"(, {"name": "Ledge", "layer": "Ground", "position": [-3, 4], "components": [{"type": "BoxCollider", "size": [6, 2]}]})");
    g.frames(30);
    ASSERT_TRUE(g.character().isGrounded);
    g.hold("Right", true);
    // The limit on the frames lets a runner that never leaves the ground fail the test below and
    // not hang it.
    for (int i = 0; i < 120 && g.character().isGrounded; ++i) g.frames(1);
    // Ten frames at 6 units/s are 1 unit, more than the half width of 0.5 by which the box could
    // still catch the corner.
    g.frames(10);  // clear of the ledge's corner
    g.hold("Right", false);
    g.frames(1);
    ASSERT_FALSE(g.character().isGrounded);
    // Leaving the ground without jumping must not use up the air jump.
    EXPECT_FALSE(g.character().doubleJump);
    g.tap("Space");
    EXPECT_NEAR(g.kick(), 10, 0.5);
    EXPECT_EQ(g.clouds(), 1) << "the first jump in the air is the air jump";
    EXPECT_TRUE(g.character().doubleJump);
    for (int i = 0; i < 400 && !g.character().isGrounded; ++i) g.frames(1);
    ASSERT_TRUE(g.character().isGrounded);
    // Gives the character time to react to the landing before the flag is read.
    g.frames(2);
    EXPECT_FALSE(g.character().doubleJump);
}

TEST(SideScroller, RunsAtOnceStopsAtOnceAndFlipsOnlyOnAChangeOfSign) {
    RunnerGame g("PlayerController", 1.1f);
    g.frames(20);
    g.hold("Right", true);
    g.frames(3);
    // Full input gives 6 units/s after three frames, with no gradual build-up.
    EXPECT_FLOAT_EQ(g.body().velocity().x, 6);
    EXPECT_TRUE(g.character().lookingRight) << "same sign as its facing: no flip";
    EXPECT_EQ(g.runner().transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(g.anim().getFloat("Speed"), 1);
    EXPECT_TRUE(g.anim().getBool("IsGrounded"));
    g.hold("Right", false);
    g.frames(3);
    EXPECT_EQ(g.body().velocity().x, 0) << "no sliding";
    EXPECT_EQ(g.runner().transform().localScale().x, 1) << "an input of 0 never flips";
    g.hold("Left", true);
    g.frames(3);
    EXPECT_FLOAT_EQ(g.body().velocity().x, -6);
    EXPECT_FALSE(g.character().lookingRight);
    EXPECT_EQ(g.runner().transform().localScale().x, -1);
    g.frames(10);
    // Left has been held for ten more frames. A flip made whenever the input is negative would
    // have turned the scale back and forth.
    EXPECT_EQ(g.runner().transform().localScale().x, -1);
    g.tap("Space");
    g.frames(4);
    // The animator holds the speed from before the step, so it may differ by one step of gravity,
    // 9.81 times 0.02 or about 0.2.
    EXPECT_NEAR(g.anim().getFloat("vSpeed"), g.body().velocity().y, 0.25) << "as it was before the step's gravity";
    EXPECT_GT(g.anim().getFloat("vSpeed"), 0);
}

TEST(SideScroller, EachVariantHearsOnlyItsOwnInput) {
    {
        // The keyboard variant must ignore the virtual axis and button. It starts in the air,
        // where a jump it did hear would leave a cloud.
        RunnerGame g("PlayerController", 30);
        g.virtualAxis(1);
        g.virtualButton("Jump");
        g.frames(3);
        EXPECT_EQ(g.body().velocity().x, 0);
        EXPECT_EQ(g.clouds(), 0);
    }
    // The other way round: this variant must ignore the keys and obey the virtual controls.
    RunnerGame g("PlayerController_m", 30);
    g.hold("Right", true);
    g.tap("Space");
    g.frames(3);
    EXPECT_EQ(g.body().velocity().x, 0);
    EXPECT_EQ(g.clouds(), 0);
    g.hold("Right", false);
    g.virtualAxis(-0.5f);
    g.frames(3);
    // The axis is proportional: -0.5 times 6 gives -3, while the animator's Speed takes the size
    // without the sign.
    EXPECT_FLOAT_EQ(g.body().velocity().x, -3);
    EXPECT_FLOAT_EQ(g.anim().getFloat("Speed"), 0.5f);
    g.virtualButton("Jump");
    EXPECT_NEAR(g.kick(), 10, 0.5);
    g.virtualButton("Boost");
    EXPECT_NEAR(g.kick(), -10, 0.5);
    EXPECT_EQ(g.clouds(), 2);
}

TEST(SideScroller, OnlyACollisionFasterThanTwentyLeavesACloud) {
    RunnerGame g("PlayerController", 1.1f);
    // The counts are running totals. 12, 16 has a length of exactly 20 and leaves nothing, so the
    // limit itself is not enough and both components count. The direction is irrelevant: 20.001
    // upwards adds the first cloud and 30 to the left the second.
    for (auto [v, clouds] : {std::pair{Vec2{12, 16}, 0}, std::pair{Vec2{0, -20}, 0}, std::pair{Vec2{0, 20.001f}, 1},
                             std::pair{Vec2{-30, 0}, 2}}) {
        Collision c;
        c.relativeVelocity = v;
        // Called directly with no frame in between, so no cloud can expire while the totals are
        // compared.
        g.character().onCollisionEnter(c);
        EXPECT_EQ(g.clouds(), clouds) << v.x << ", " << v.y;
    }
    // A real landing from high up: over 20 units/s at the ground.
    RunnerGame fall("PlayerController", 60);
    // Falling 59 units takes about 3.5 s, or 208 frames, and ends at roughly 34 units/s, well
    // above the limit.
    for (int i = 0; i < 400 && !fall.character().isGrounded; ++i) fall.frames(1);
    EXPECT_EQ(fall.clouds(), 1);
}

TEST(SideScroller, CloudsLeaveAfterTheirTimeInGameTimeAndStayWhilePaused) {
    for (auto [component, life] : {std::pair{"DestroyCloud", 0.8}, std::pair{"DestroyCloud_m", 0.5}}) {
        test::HeadlessGame g;
        ASSERT_TRUE(g.loadText(std::string(R"({"name": "C", "objects": [{"name": "Cloud", "components": [{"type": ")") +
                               component + R"("}]}]})"));
        g.frames(1);
        g.host.engine.time().timeScale = 0;
        // 200 frames are over 3 s of real time, longer than either lifetime, so a cloud that
        // ignored the time scale would be gone.
        g.frames(200);
        ASSERT_NE(g.host.engine.scene().find("Cloud"), nullptr) << component << " while paused";
        g.host.engine.time().timeScale = 1;
        const int frames = static_cast<int>(life * 60);
        // Brackets the lifetime: for 0.8 s, or 48 frames, the cloud must still be there after 45
        // and be gone after 50. The few frames of play absorb the one run before the pause.
        g.frames(frames - 3);
        EXPECT_NE(g.host.engine.scene().find("Cloud"), nullptr) << component;
        g.frames(5);
        EXPECT_EQ(g.host.engine.scene().find("Cloud"), nullptr) << component;
    }
    // The shipped cloud removes itself too.
    RunnerGame g("PlayerController", 30);
    g.tap("Down");
    EXPECT_EQ(g.clouds(), 1);
    g.frames(55);
    EXPECT_EQ(g.clouds(), 0);
}

TEST(SideScroller, InstantiationSpawnsOneCloudWhereTheTemplateStands) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.loadText(R"({"name": "I", "objects": [{"name": "Puff", "position": [5, 5], "components": [{"type": "Instantiation"}]}]})"));
    g.frames(1);
    // The template itself supplies the expected place; the spawning object stands at 5, 5, so
    // using its position by mistake would show.
    const SceneObject* original = g.host.templates.get("Prefabs/Cloud");
    ASSERT_NE(original, nullptr);
    int clouds = 0;
    for (const auto& o : g.host.engine.scene().objects())
        if (o->name() == "Cloud") {
            ++clouds;
            EXPECT_EQ(o->transform().position().x, original->transform().localPosition().x);
            EXPECT_EQ(o->transform().position().y, original->transform().localPosition().y);
        }
    EXPECT_EQ(clouds, 1);
}

// The feet test a circle of 0.15 units (Box2D adds a skin of 0.01 round the ground's box).
TEST(SideScroller, TheGroundTestReachesAboutASixthOfAUnitBelowTheFeet) {
    // The reach is about 0.15 plus 0.01, so a gap of 0.13 counts as ground and 0.18 does not.
    for (const auto& [gap, grounded] : {std::pair{0.13f, true}, std::pair{0.18f, false}}) {
        RunnerGame g("PlayerController", 30);
        // Only the feet are moved down to the ground. The body stays at 30, so its own box cannot
        // influence the result.
        g.host.engine.scene().find("Runner/Feet")->transform().setPosition({0, gap, 0});
        // Runs a single ground test by hand, as a whole frame would also let the body fall and
        // take the feet with it.
        static_cast<sw::Component&>(g.character()).fixedUpdate();
        EXPECT_EQ(g.character().isGrounded, grounded) << "feet " << gap << " above the ground";
    }
}

}  // namespace
