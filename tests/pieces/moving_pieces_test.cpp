/*
 * Builds small scenes from JSON text, runs them for a counted number of frames (60 to the
 * simulated second) and checks where the moving pieces end up. The marker tests share a table of x
 * positions. The table-driven pendulum tests set angle and speed by hand and call the step or the
 * push directly, so that the frame loop cannot disturb the numbers. The waypoint tests watch a
 * platform over longer runs. Several cases sit exactly on a limit, so turning a strict comparison
 * in a piece into an inclusive one makes a test fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "physics/rigid_body.h"
#include "pieces/child_detach.h"
#include "pieces/drag_drop_moving.h"
#include "pieces/drag_drop_pendulum.h"
#include "pieces/movement_support.h"
#include "pieces/pendulum.h"
#include "pieces/moving_game.h"

using namespace sw;
using namespace stepwise;
using test::num;
using test::MovingGame;

namespace {

// One row: the x given to the piece, and whether the spin test expects a turn. The detach test
// uses only pieceX and takes its expectation from the box's world position.
struct MarkerCase {
    float pieceX;
    bool moves;
};

// The marker at x 2; the piece spins (or detaches) only strictly right of it.
class StrictlyRightOfMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(StrictlyRightOfMarker, DragDropMovingSpinsAtItsSpeed) {
    MovingGame g(R"({"id": "m", "name": "Marker", "position": [2, 0]},
      {"name": "Piece", "position": [)" + num(GetParam().pieceX) + R"(, 0],
       "components": [{"type": "DragDropMoving", "speed": -90, "initialPos": "#m"}]})");
    // Sixty frames are one second, so the speed of -90 adds up to -90 degrees. A piece that may
    // not spin has to stay at exactly 0.
    g.frames(60);
    const float turned = g.find("Piece")->transform().localRotation();
    EXPECT_EQ(g.get<DragDropMoving>("Piece").initialPosInVector, 2);
    if (GetParam().moves) EXPECT_NEAR(turned, -90, 0.01) << "a second at -90 degrees per second: clockwise";
    else EXPECT_EQ(turned, 0);
}

TEST_P(StrictlyRightOfMarker, ChildDetachLetsGoOnceOrLogsNotMovedEveryFrame) {
    // The formula undoes the carrier's position and scale but not its rotation of 30 degrees. The
    // box's world x is therefore 1 + (pieceX - 1) * cos 30: about 1.867 for the row 2.001 and
    // 6.196 for the row 7.
    MovingGame g(R"({"id": "m", "name": "Marker", "position": [2, 0]},
      {"name": "Carrier", "position": [1, 1], "rotation": 30, "scale": [2, 2],
       "children": [{"name": "Box", "position": [)" + num((GetParam().pieceX - 1) / 2) + R"(, 0],
                     "components": [{"type": "ChildDetach", "initialPos": "#m"}]}]})");
    SceneObject* box = g.find("Carrier/Box");
    ASSERT_NE(box, nullptr);
    const Vec3 before = box->transform().position();
    // Taken from the measured world x, because the carrier's rotation shifts it away from the
    // row's value: here the row 2.001 stays on and only the row 7 lets go.
    const bool right = before.x > 2;
    g.frames(10);
    // Letting go puts the box at the top of the scene, so its path changes and it has to be looked
    // up again.
    box = right ? g.find("Box") : g.find("Carrier/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().parent() == nullptr, right);
    // Letting go must not show in the world: the position, the 30 degrees and the scale of 2 that
    // came from the carrier have to survive the loss of the parent.
    EXPECT_NEAR(box->transform().position().x, before.x, 1e-4);
    EXPECT_NEAR(box->transform().position().y, before.y, 1e-4);
    EXPECT_NEAR(box->transform().rotation(), 30, 1e-3);
    EXPECT_NEAR(box->transform().lossyScale().x, 2, 1e-5);
    EXPECT_EQ(g.logged("Not Moved", LogLevel::info), right ? 0 : 10);
}

INSTANTIATE_TEST_SUITE_P(Table, StrictlyRightOfMarker,
                         ::testing::Values(MarkerCase{2, false}, MarkerCase{2.001f, true}, MarkerCase{-5, false},
                                           MarkerCase{7, true}));

// The spin needs the piece's world x: a piece carried right of the marker by its parent spins.
TEST(DragDropMoving, ReadsTheWorldPositionAndTheMarkerAtCreation) {
    // The piece's local x of 0 is left of the marker and its world x of 3 is right of it, so only
    // a check in world space lets it turn. If the marker were read again after its move to 50, the
    // piece would stand still.
    MovingGame g(R"({"id": "m", "name": "Marker", "position": [2, 0]},
      {"name": "Holder", "position": [3, 0],
       "children": [{"name": "Piece", "position": [0, 0],
                     "components": [{"type": "DragDropMoving", "speed": 60, "initialPos": "#m"}]}]})");
    g.find("Marker")->transform().setPosition({50, 0, 0});  // too late: the marker was read at creation
    g.frames(30);
    EXPECT_NEAR(g.find("Holder/Piece")->transform().localRotation(), 30, 0.01);
}

// One step of 0.25 s keeps the timer exact; the turn of each step, per phase.
TEST(DragDropPendulum, ChangesPhaseInTheFirstStepPastOneSecondAndTurnsWithTheNewTimer) {
    MovingGame g(R"({"name": "Swing", "components": [{"type": "DragDropPendulum"}]})");
    g.host.engine.time().fixedDeltaTime = 0.25;
    auto& p = g.get<DragDropPendulum>("Swing");
    p.speed = 4;  // the component's own turn (1 unless changed); 4 keeps the numbers below whole
    Transform& t = g.find("Swing")->transform();
    struct Step {
        float timer;
        int phase;
        float turn;
    };
    // The turn follows from the timer after the step: speed * (1 - timer) in phase 0, -speed *
    // timer in phase 1, -speed * (1 - timer) in phase 2 and speed * timer in phase 3. With speed 4
    // and timer 0.25 that gives 3, -1, -3 and 1. The step that would take the timer to 1.25 sets
    // it to 0 and goes on to the next phase, from 3 back to 0.
    const Step expected[] = {
        {0.25f, 0, 3}, {0.5f, 0, 2}, {0.75f, 0, 1}, {1.0f, 0, 0},   // 1.0 itself is still phase 0
        {0, 1, 0},     {0.25f, 1, -1}, {0.5f, 1, -2}, {0.75f, 1, -3}, {1.0f, 1, -4},
        {0, 2, -4},    {0.25f, 2, -3}, {0.5f, 2, -2}, {0.75f, 2, -1}, {1.0f, 2, 0},
        {0, 3, 0},     {0.25f, 3, 1},  {0.5f, 3, 2},  {0.75f, 3, 3},  {1.0f, 3, 4},
        {0, 0, 4},
    };
    float last = t.localRotation();
    int i = 0;
    for (const Step& s : expected) {
        p.fixedUpdate();
        EXPECT_EQ(p.timer, s.timer) << "step " << i;
        EXPECT_EQ(p.phase, s.phase) << "step " << i;
        // The angle stays between 6 and -14 degrees, far from a wrap at 180, so the plain
        // difference is the turn.
        EXPECT_NEAR(t.localRotation() - last, s.turn, 1e-4) << "step " << i;
        last = t.localRotation();
        ++i;
    }
    // By phase the turns add up to 6 - 10 - 10 + 10, and the 4 of the last step brings the sum to
    // 0.
    EXPECT_NEAR(t.localRotation(), 0, 1e-4) << "one cycle and the first step of the next: back at the rest pose";
}

struct PushCase {
    float angle;  // degrees
    float w;      // degrees per second before the check
    float after;
};

class PendulumPush : public ::testing::TestWithParam<PushCase> {};

// Zones: z in (-0.3, 0) and (0, 0.3), z = sin(angle / 2); threshold 90.
TEST_P(PendulumPush, TopsUpOnlyInsideAZoneWhileTurningOutwardsTooSlowly) {
    MovingGame g(R"({"name": "Bob", "components": [
        {"type": "RigidBody", "gravityScale": 0},
        {"type": "CircleCollider", "radius": 0.3},
        {"type": "Pendulum", "leftPushRange": -0.3, "rightPushRange": 0.3, "velocityThreshold": 90}]})");
    // The pendulum gets its first swing when it starts; these frames let that pass before the test
    // sets its own angle and speed.
    g.frames(2);
    auto& body = g.get<RigidBody>("Bob");
    auto& pendulum = g.get<Pendulum>("Bob");
    g.find("Bob")->transform().setRotation(GetParam().angle);
    body.setAngularVelocity(GetParam().w);
    // No physics step lies between the setting and the check, so a change of speed can only come
    // from this call.
    pendulum.Push();
    EXPECT_NEAR(body.angularVelocity(), GetParam().after, 1e-3)
        << "angle " << GetParam().angle << ", w " << GetParam().w;
}

// An angle of 20 gives z = sin 10° = 0.174, inside the right zone. The row 340 needs the angle
// brought to -20 before z is taken: half of 340 would give sin 170° = 0.174 and with it the wrong
// zone.
INSTANTIATE_TEST_SUITE_P(Table, PendulumPush,
                         ::testing::Values(PushCase{0, 0, 0},          // at rest at the bottom
                                           PushCase{0, 30, 30},        // z = 0 is in neither zone
                                           PushCase{20, 30, 90},       // right zone, outwards, slow
                                           PushCase{20, 90, 90},       // exactly the threshold: left alone
                                           PushCase{20, 120, 120},     // faster already
                                           PushCase{20, -30, -30},     // on its way back
                                           PushCase{-20, -30, -90},    // left zone
                                           PushCase{-20, -90, -90},
                                           PushCase{-20, 30, 30},
                                           PushCase{40, 30, 30},       // z 0.342: past the right zone
                                           PushCase{-40, -30, -30},
                                           PushCase{340, -30, -90}));  // 340 is -20

TEST(Pendulum, GetsTheThresholdSpeedAtStartAndKeepsSwingingOnItsHinge) {
    // The anchor lies 2 above the bob, which puts the hinge at the origin and lets the bob hang
    // straight down at angle 0.
    MovingGame g(R"({"name": "Bob", "position": [0, -2], "components": [
        {"type": "RigidBody", "mass": 1},
        {"type": "CircleCollider", "radius": 0.3},
        {"type": "HingeJoint", "anchor": [0, 2]},
        {"type": "Pendulum", "leftPushRange": -0.2, "rightPushRange": 0.2, "velocityThreshold": 60}]})");
    g.frames(1);
    auto& body = g.get<RigidBody>("Bob");
    EXPECT_NEAR(body.angularVelocity(), 60, 1) << "first swing at start";
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 1200; ++i) {  // twenty seconds: without the pushes the swing would die down
        g.frames(1);
        // Only the last 299 frames count, about five seconds, so the first swing alone cannot
        // satisfy the limits below.
        if (i > 900) {
            lowest = std::min(lowest, g.find("Bob")->transform().rotation());
            highest = std::max(highest, g.find("Bob")->transform().rotation());
        }
    }
    EXPECT_GT(highest, 10);
    EXPECT_LT(lowest, -10);
}

TEST(MovementSupport, OneWaypointIsReachedAtItsSpeedAndKept) {
    MovingGame g(R"({"id": "a", "name": "A", "position": [3, 0]},
      {"name": "Platform", "components": [{"type": "MovementSupport", "waypoints": ["#a"], "speed": 2}]})");
    g.frames(30);
    EXPECT_NEAR(g.find("Platform")->transform().position().x, 1, 1e-3);
    // These frames would cover 4 units at speed 2, but only 2 are left to the waypoint. The exact
    // 3 below shows that the last step stops on it instead of overshooting.
    g.frames(120);
    EXPECT_EQ(g.find("Platform")->transform().position().x, 3);
    EXPECT_EQ(g.get<MovementSupport>("Platform").current, 0);
}

TEST(MovementSupport, PicksANewTargetOnlyWhenCloserThanTheRadius) {
    // Speed 0: the platform stays where it is, so only the radius decides.
    for (float away : {6.0f, 5.99f}) {
        MovingGame g(R"({"id": "a", "name": "A", "position": [)" + num(away) + R"(, 0]},
          {"id": "b", "name": "B", "position": [-40, 0]},
          {"name": "Platform", "components": [{"type": "MovementSupport", "waypoints": ["#a", "#b"], "speed": 0}]})");
        // A draw may give the same waypoint again. At 5.99 it is repeated while A is the target,
        // and B, at 40 units, ends the drawing, so sixty frames leave next to no chance of still
        // being at 0.
        g.frames(60);
        EXPECT_EQ(g.get<MovementSupport>("Platform").current, away < 6 ? 1 : 0) << away;
    }
}

TEST(MovementSupport, TurnsAwayBeforeReachingAndRepeatsUnderTheSameSeed) {
    auto run = [](std::uint64_t seed) {
        MovingGame g(R"({"id": "a", "name": "A", "position": [-10, 0]},
          {"id": "b", "name": "B", "position": [10, 0]},
          {"id": "c", "name": "C", "position": [0, 10]},
          {"name": "Platform", "components": [{"type": "MovementSupport", "waypoints": ["#a", "#b", "#c"], "speed": 8}]})");
        // Seeded before the frames that are compared, so both runs draw the same targets.
        g.host.random.seed(seed);
        std::vector<float> xs;
        float nearest = 1e9f;
        for (int i = 0; i < 600; ++i) {
            g.frames(1);
            const Vec3 p = g.find("Platform")->transform().position();
            xs.push_back(p.x);
            for (const char* w : {"A", "B", "C"}) {
                const Vec3 d = g.find(w)->transform().position() - p;
                // At speed 8 a frame covers 0.133 units, so a new target is drawn about 5.87 from
                // the old one. Getting nearer than 4 would take some fourteen repeated draws of
                // the same target.
                nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
            }
        }
        // Drawing the same target again lets it creep on a little, but it never gets there.
        EXPECT_GT(nearest, 4.0f);
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
}

TEST(MovementSupport, WithoutWaypointsStaysPutAndWarnsOnce) {
    MovingGame g(R"({"name": "Platform", "position": [1, 1], "components": [{"type": "MovementSupport", "speed": 3}]})");
    g.frames(30);
    EXPECT_EQ(g.find("Platform")->transform().position().x, 1);
    EXPECT_EQ(g.warnings(), 1) << g.logText();
}

// The zones end where their bound is: a pendulum whose z is exactly the upper bound of the
// right zone (or the lower bound of the left one) is not pushed.
TEST(PendulumPush, NotAtTheBoundOfAZone) {
    for (const float angle : {20.0f, -20.0f}) {
        const float z = std::sin(angle * 0.5f * sw::kDegToRad);
        char bound[32];
        // Nine significant digits bring a float back unchanged from text, so the bound the
        // pendulum reads can equal z to the last bit.
        std::snprintf(bound, sizeof bound, "%.9g", z);
        MovingGame g(std::string(R"({"name": "Bob", "components": [
            {"type": "RigidBody", "gravityScale": 0},
            {"type": "CircleCollider", "radius": 0.3},
            {"type": "Pendulum", ")") + (angle > 0 ? "rightPushRange" : "leftPushRange") + R"(": )" + bound +
                     R"(, ")" + (angle > 0 ? "leftPushRange" : "rightPushRange") + R"(": )" + (angle > 0 ? "-0.3" : "0.3") +
                     R"(, "velocityThreshold": 90}]})");
        g.frames(2);
        auto& body = g.get<RigidBody>("Bob");
        g.find("Bob")->transform().setRotation(angle);
        // Outwards and below the threshold of 90, so the bound alone holds the push back; inside
        // the zone the speed would become 90 or -90.
        const float w = angle > 0 ? 30 : -30;
        body.setAngularVelocity(w);
        g.get<Pendulum>("Bob").Push();
        EXPECT_EQ(body.angularVelocity(), w) << "angle " << angle << ", bound " << bound;
    }
}

// Exactly at its marker a piece is not yet right of it: it stays on its carrier.
TEST(ChildDetach, ExactlyAtItsMarkerItStaysOn) {
    MovingGame g(R"({"id": "m", "name": "Marker", "position": [2, 0]},
      {"name": "Carrier", "position": [1, 1], "children": [{"name": "Box", "position": [1, 0],
                     "components": [{"type": "ChildDetach", "initialPos": "#m"}]}]})");
    // Without rotation or scale on the carrier, 1 + 1 is exactly 2 in float. If that stopped being
    // so, the checks below would no longer test the limit.
    ASSERT_EQ(g.find("Carrier/Box")->transform().position().x, 2);
    g.frames(3);
    ASSERT_NE(g.find("Carrier/Box"), nullptr) << "exactly at the marker it stays on its carrier";
    EXPECT_EQ(g.logged("Not Moved", LogLevel::info), 3);
}

}  // namespace
