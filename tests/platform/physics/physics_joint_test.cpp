/*
 * Tests hinges by geometry: a body pinned at an anchor must keep its distance from the pin,
 * whatever swings, drives or drags it. Hinges are created both by code and from scene texts, with
 * the pin either fixed in the world or on another body. The angles, speeds and positions reached
 * are compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

// A bar four units long pinned at its left end to the origin, let go level.
struct Pendulum {
    // The given gravity replaces the one the fixture was built with, so a test that wants none has
    // to say so here.
    explicit Pendulum(PhysicsFixture& f, Vec2 gravity = {0, -9.81f}) : bob(f.object("Bar", {2, 0})) {
        f.world.setGravity(gravity);
        bob.addComponent<RigidBody>();
        bob.addComponent<BoxCollider>().setSize({4, 0.2f});
        hinge = &bob.addComponent<HingeJoint>();
        // The anchor is relative to the bar's centre: 2 - 2 = 0 puts the pin at the origin.
        hinge->setAnchor({-2, 0});
    }
    SceneObject& bob;
    HingeJoint* hinge;
};

TEST(PhysicsHinge, APendulumPinnedToTheWorldSwingsThroughOnItsString) {
    PhysicsFixture f;
    ASSERT_EQ(f.load(R"({"name": "Level", "objects": [
        {"id": "bob", "name": "Bob", "position": [2, 0], "components": [
            {"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.2},
            {"type": "HingeJoint", "anchor": [-2, 0]}]}]})"),
              std::vector<std::string>{});
    SceneObject& bob = *f.scene().find("Bob");
    float lowest = 0, leftmost = 2;
    for (int i = 0; i < 100; ++i) {
        f.steps(1);
        // Checked after each step, since a hinge that gave way for a moment could look right again
        // at the end.
        ASSERT_NEAR(distance(at(bob), {0, 0}), 2.0f, 0.01f) << "step " << i;
        lowest = std::min(lowest, at(bob).y);
        leftmost = std::min(leftmost, at(bob).x);
    }
    EXPECT_TRUE(bob.getComponent<HingeJoint>()->connected());
    EXPECT_NEAR(lowest, -2.0f, 0.02f);
    EXPECT_LT(leftmost, -1.5f);  // it swung past the bottom and up the other side
}

TEST(PhysicsHinge, LimitsStopTheSwingAndAMotorTurnsAtItsSpeed) {
    {
        PhysicsFixture f;
        Pendulum p(f);
        // The bar starts level at angle 0, the upper limit, and its weight swings it down to the
        // lower one, where it has to stay.
        p.hinge->setLimits(true, -45, 0);
        p.hinge->setMotor(false, 0, 0);
        f.steps(100);
        const HingeJoint& h = *p.bob.getComponent<HingeJoint>();
        EXPECT_NEAR(h.angle(), -45.0f, 1.0f);
        // At -45 degrees the centre, 2 units from the pin, lies at about (1.41, -1.41).
        EXPECT_NEAR(at(p.bob).x, 2 * std::cos(-45 * kDegToRad), 0.05f);
        EXPECT_NEAR(at(p.bob).y, 2 * std::sin(-45 * kDegToRad), 0.05f);
    }
    {
        PhysicsFixture f;
        Pendulum p(f, {0, 0});
        p.hinge->setMotor(true, 90, 1000);
        // One second at 90 degrees a second makes a quarter turn. With no gravity the motor has no
        // weight to lift.
        f.steps(50);
        EXPECT_NEAR(p.hinge->speed(), 90.0f, 0.5f);
        EXPECT_NEAR(p.bob.getComponent<RigidBody>()->angularVelocity(), 90.0f, 0.5f);
        EXPECT_NEAR(p.hinge->angle(), 90.0f, 3.0f);
        // Being 3 degrees off moves the centre by about 0.1 at a distance of 2, so this tolerance
        // matches that of the angle.
        EXPECT_NEAR(at(p.bob).x, 0.0f, 0.1f);  // a quarter turn about the pin
        EXPECT_NEAR(at(p.bob).y, 2.0f, 0.1f);
    }
}

TEST(PhysicsHinge, AHingeToAnotherBodyFollowsItAndLetsGoWhenItIsDestroyed) {
    PhysicsFixture f;
    ASSERT_EQ(f.load(R"({"name": "Level", "objects": [
        {"id": "pivot", "name": "Pivot", "position": [0, 5], "components": [
            {"type": "RigidBody", "bodyType": "kinematic", "velocity": [1, 0]}]},
        {"id": "arm", "name": "Arm", "position": [0, 3], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.2, 0.2]},
            {"type": "HingeJoint", "connectedBody": "#pivot", "anchor": [0, 2]}]}]})"),
              std::vector<std::string>{});
    SceneObject& pivot = *f.scene().find("Pivot");
    SceneObject& arm = *f.scene().find("Arm");
    for (int i = 0; i < 50; ++i) {
        f.steps(1);
        // The arm starts at y = 3 with its anchor 2 above it, exactly on the pivot at y = 5.
        ASSERT_NEAR(distance(at(arm), at(pivot)), 2.0f, 0.01f) << "step " << i;
    }
    EXPECT_GT(at(arm).x, 0.3f);  // dragged along behind the pivot

    f.scene().destroy(pivot);
    // The height is read only after a step has run with the pivot gone, so the drop is measured
    // from the free arm.
    f.steps(1);
    const float y = at(arm).y;
    f.steps(25);
    EXPECT_FALSE(arm.getComponent<HingeJoint>()->connected());
    // Half a second of free fall is about 1.2 units. On the hinge the arm could not have sunk
    // below y = 3, two units under the pivot.
    EXPECT_LT(at(arm).y, y - 1.0f);  // falling freely
}

}  // namespace
