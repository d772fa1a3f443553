/*
 * Drags a ball by touch or mouse and checks the physics state around the grab. While held, the
 * ball has no gravity, no spin, no velocity and no surface material; when the touch ends, each
 * ball of the scene gets its dropped state. The tests feed touches in world points through px and
 * run frames between them, because the ball moves in physics steps and not in the touch call. Only
 * touch 0, begun on the ball, may drag it.
 */
#include "pieces/drag2.h"

#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "pieces/piece_game.h"

using pieces_test::PieceGame;
using pieces_test::px;
using stepwise::Drag2;
using sw::TouchPhase;

namespace {

// Two balls resting on a floor, and a crate beside the first.
const char* kBalls = R"(,
  {"name": "Floor", "position": [0, -1], "components": [{"type": "BoxCollider", "size": [30, 1]}]},
  {"name": "Ball", "position": [0, 0],
   "components": [{"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.5}, {"type": "Drag2"}]},
  {"name": "Other", "position": [5, 0],
   "components": [{"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.5}, {"type": "Drag2"}]},
  {"name": "Crate", "position": [-2, 0], "components": [{"type": "BoxCollider", "size": [1, 1]}]})";

// The 30 frames let both balls settle on the floor. Tests then read the resting place instead of
// assuming it, as the solver may leave the ball slightly off zero.
struct BallGame : PieceGame {
    BallGame() : PieceGame(kBalls) { frames(30); }
    Drag2& ball(const char* name = "Ball") { return component<Drag2>(name); }
    sw::RigidBody& body(const char* name = "Ball") { return component<sw::RigidBody>(name); }
    sw::CircleCollider& circle(const char* name = "Ball") { return component<sw::CircleCollider>(name); }
    // A drop does not restore what was there before: the gravity scale is 1 on an untouched ball
    // and 2 after a drop. The assertion on the material comes before the dereference, and on
    // failure it leaves only this helper.
    void expectDropped(const char* name) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ball(name).moveAllowed);
        EXPECT_EQ(body(name).gravityScale(), 2);
        EXPECT_FALSE(body(name).fixedRotation());
        ASSERT_TRUE(circle(name).material());
        EXPECT_EQ(*circle(name).material(), (sw::PhysicsMaterial{0.4f, 0.75f}));
    }
};

TEST(Drag2, AtStartTheBallIsBouncy) {
    BallGame g;
    ASSERT_TRUE(g.circle().material());
    EXPECT_EQ(*g.circle().material(), (sw::PhysicsMaterial{0.4f, 0.75f}));
    EXPECT_EQ(g.ball().rb.get(), &g.body());
}

TEST(Drag2, HeldByTheFirstTouchThenDroppedWhenItEnds) {
    BallGame g;
    const sw::Vec3 rest = g.at("Ball");
    g.touch(0, px(0.2f, rest.y + 0.1f), TouchPhase::began);
    EXPECT_TRUE(g.ball().moveAllowed);
    // The offset is touch minus ball centre: a touch at x 0.2 on a ball at 0 gives 0.2.
    EXPECT_NEAR(g.ball().deltaX, 0.2f, 1e-3);
    EXPECT_NEAR(g.ball().deltaY, 0.1f, 1e-3);
    EXPECT_EQ(g.body().gravityScale(), 0);
    EXPECT_TRUE(g.body().fixedRotation());
    EXPECT_EQ(g.body().velocity(), (sw::Vec2{0, 0}));
    EXPECT_FALSE(g.circle().material()) << "no surface while held";
    // Small moves keep the finger over the ball; it follows, offset kept, and floats there.
    for (int i = 1; i <= 20; ++i) {
        // Each step adds 0.1 on both axes, so the finger stays within the radius of 0.5 even
        // before the ball catches up. The last touch is at x 2.2; less the offset of 0.2 the ball
        // ends at 2.
        g.touch(0, px(0.2f + 0.1f * i, rest.y + 0.1f + 0.1f * i), TouchPhase::moved);
        g.frames(2);  // a physics step or two to get there
    }
    g.frames(30);
    EXPECT_NEAR(g.at("Ball").x, 2, 0.02);
    EXPECT_NEAR(g.at("Ball").y, rest.y + 2, 0.02);
    // The touch ends far from the ball, which must be dropped all the same.
    g.touch(0, px(8, 4), TouchPhase::ended);
    g.expectDropped("Ball");
    g.expectDropped("Other");  // never touched, reset all the same
    g.frames(60);
    EXPECT_LT(g.at("Ball").y, rest.y + 1) << "falls once let go";
}

TEST(Drag2, AFingerAheadOfTheBallLeavesItFloatingUntilTheFingerIsBackOverIt) {
    BallGame g;
    const sw::Vec3 rest = g.at("Ball");
    g.touch(0, px(0, rest.y), TouchPhase::began);
    // A jump to 3 lies outside the radius of 0.5, so the ball gets no new target but stays held.
    // The later touch at 0.3 is over it again and moves it there, the offset being 0.
    g.touch(0, px(3, rest.y + 2), TouchPhase::moved);
    g.frames(30);
    EXPECT_NEAR(g.at("Ball").x, 0, 0.02);
    EXPECT_NEAR(g.at("Ball").y, rest.y, 0.02) << "weightless, not fallen";
    EXPECT_TRUE(g.ball().moveAllowed);
    g.touch(0, px(0.3f, rest.y), TouchPhase::moved);
    g.frames(2);
    EXPECT_NEAR(g.at("Ball").x, 0.3f, 0.02);
}

struct Miss {
    const char* what;
    int finger;    // of the touch that lands on the ball
    float beganX;  // where touch 0 begins
};

class Drag2Misses : public ::testing::TestWithParam<Miss> {};

// In the first two rows touch 0 begins beside the ball and then slides onto it; in the third it
// begins at -6 while finger 1 lands on the ball. Gravity scale 1 at the end shows that the ball
// was neither grabbed nor dropped.
TEST_P(Drag2Misses, AnotherFingerOrATouchThatBeganBesideTheBallNeverDragsIt) {
    const Miss m = GetParam();
    BallGame g;
    const sw::Vec3 rest = g.at("Ball");
    g.touch(0, px(m.beganX, rest.y), TouchPhase::began);
    if (m.finger != 0) g.touch(m.finger, px(0, rest.y), TouchPhase::began);
    EXPECT_FALSE(g.ball().moveAllowed) << m.what;
    g.touch(m.finger, px(0.1f, rest.y), TouchPhase::moved);
    g.touch(m.finger, px(0.3f, rest.y + 1), TouchPhase::moved);
    g.frames(5);
    EXPECT_NEAR(g.at("Ball").x, 0, 0.02) << m.what;
    EXPECT_EQ(g.body().gravityScale(), 1) << m.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Drag2Misses,
                         ::testing::Values(Miss{"began on the crate", 0, -2}, Miss{"began on nothing", 0, -6},
                                           Miss{"second finger", 1, -6}));

TEST(Drag2, TheMouseIsTouchZeroOnTheDesktop) {
    BallGame g;
    const sw::Vec3 rest = g.at("Ball");
    // Press, move and release take the place of began, moved and ended, with the same hold and
    // drop as a finger.
    g.press(px(0, rest.y));
    EXPECT_TRUE(g.ball().moveAllowed);
    g.moveTo(px(0.3f, rest.y + 0.2f));
    g.frames(2);
    EXPECT_NEAR(g.at("Ball").x, 0.3f, 0.02);
    g.release();
    g.expectDropped("Ball");
}

// A ball rolling or falling when the finger takes it stops dead: it is held still, not carried on.
TEST(Drag2, AMovingBallStopsWhenItIsGrabbed) {
    BallGame g;
    g.body().setVelocity({4, 3});
    // No frame runs after the velocity is set, so the ball is still here when the touch lands on
    // it.
    const sw::Vec3 at = g.at("Ball");
    g.touch(0, px(at.x, at.y), TouchPhase::began);
    ASSERT_TRUE(g.ball().moveAllowed);
    EXPECT_EQ(g.body().velocity(), (sw::Vec2{0, 0}));
}

}  // namespace
