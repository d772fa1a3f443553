/*
 * Checks how a RigidBody moves: falling, sleeping, forces, kinematic moves, and changes made from
 * outside through the transform, the time scale or the active flag. Each test builds its own
 * fixture, changes a body and then advances the world in steps of 0.02 s, so 50 steps are one
 * simulated second and most expected numbers follow from that. A body comes into being at the
 * first step, which is why some tests step once before they act and one acts before it on purpose.
 */
#include <box2d/box2d.h>  // the reference the runtime must match
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

TEST(PhysicsMotion, ABoxFallsExactlyAsInABareBox2DWorld) {
    PhysicsFixture f;
    SceneObject& o = f.box("Box", {1, 5}, {1, 1}, BodyType::Dynamic);

    // The same gravity, step length and iteration counts as the runtime must be used here, because
    // the positions are compared at float precision after each step.
    b2World reference({0, -9.81f});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {1, 5};
    b2Body* body = reference.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    b2MassData mass;
    body->GetMassData(&mass);
    // The inertia is divided by the old mass before that mass is overwritten; in the other order
    // it would be divided by 1 and not scaled at all.
    mass.I /= mass.mass;
    mass.mass = 1;  // RigidBody's default mass
    body->SetMassData(&mass);

    for (int i = 0; i < 60; ++i) {
        f.steps(1);
        reference.Step(0.02f, 8, 3);
        // An ASSERT, so the run ends at the first step that differs instead of repeating the
        // failure for the rest.
        ASSERT_FLOAT_EQ(at(o).y, body->GetPosition().y) << "step " << i;
    }
    EXPECT_FLOAT_EQ(o.getComponent<RigidBody>()->velocity().y, body->GetLinearVelocity().y);
    EXPECT_EQ(at(o).x, 1.0f);
    EXPECT_EQ(o.transform().rotation(), 0.0f);
}

TEST(PhysicsMotion, ABoxLandsOnTheGroundReportsItOnceAndGoesToSleep) {
    PhysicsFixture f;
    SceneObject& ground = f.ground(0.5f);
    SceneObject& o = f.box("Box", {0, 3}, {1, 1}, BodyType::Dynamic);
    auto& heard = o.addComponent<Recorder>();
    auto& groundHeard = ground.addComponent<Recorder>();
    // The 2 m fall takes about 0.64 s, or 32 steps, which leaves more than two seconds for the box
    // to settle and fall asleep.
    f.steps(150);
    EXPECT_NEAR(at(o).y, 1.0f, 0.02f);
    EXPECT_NEAR(o.getComponent<RigidBody>()->velocity().y, 0.0f, 1e-3f);
    EXPECT_FALSE(o.getComponent<RigidBody>()->isAwake());
    // Comparing the whole list catches a repeated report as well as a missing one.
    EXPECT_EQ(heard.collidedWith, std::vector<std::string>{"Ground"});
    EXPECT_EQ(groundHeard.collidedWith, std::vector<std::string>{"Box"});
}

TEST(PhysicsMotion, GravityScaleScalesTheFall) {
    struct Case {
        float scale;
    } cases[] = {{0}, {0.5f}, {2}, {-1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PhysicsFixture f;
        SceneObject& o = f.box("Box", {0, 0}, {1, 1}, BodyType::Dynamic);
        o.getComponent<RigidBody>()->setGravityScale(c.scale);
        f.steps(50);
        // After one second the speed equals the acceleration: a scale of 0.5 gives -4.905 and -1
        // gives 9.81 upward.
        EXPECT_NEAR(o.getComponent<RigidBody>()->velocity().y, -9.81f * c.scale, 1e-3f);
    }
}

TEST(PhysicsMotion, ASleepingBodyWakesWhenItsGravityScaleChanges) {
    PhysicsFixture f;
    f.ground(0.5f);
    SceneObject& o = f.box("Box", {0, 1}, {1, 1}, BodyType::Dynamic);
    auto* body = o.getComponent<RigidBody>();
    f.steps(100);
    ASSERT_FALSE(body->isAwake());
    // A sleeping body is not moved by gravity, so without being woken it would stay at 1. Half a
    // second upward at 9.81 lifts it by about 1.25, to above 2.
    body->setGravityScale(-1);
    f.steps(25);
    EXPECT_GT(at(o).y, 2.0f);
}

// The box lands with its centre past the ground's corner: it tips over unless frozen.
TEST(PhysicsMotion, FrozenRotationKeepsATippingBoxUpright) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        PhysicsFixture f;
        f.box("Ledge", {0, 0}, {1, 1}, std::nullopt);
        // The ledge's corner is at x = 0.5 and the box spans 0.3 to 1.3, so only 0.2 of it finds
        // support and its centre hangs outside.
        SceneObject& o = f.box("Box", {0.8f, 1.6f}, {1, 1}, BodyType::Dynamic);
        auto* body = o.getComponent<RigidBody>();
        body->setFixedRotation(frozen);
        // Given after freezing, so the frozen case also shows that a spin set by code has no
        // effect.
        body->setAngularVelocity(-20);
        f.steps(100);
        if (frozen) {
            EXPECT_EQ(o.transform().rotation(), 0.0f);
            EXPECT_EQ(body->angularVelocity(), 0.0f);
            EXPECT_NEAR(at(o).y, 1.0f, 0.02f);  // it stays on the corner
        } else {
            EXPECT_LT(o.transform().rotation(), -30.0f);  // clockwise, off the ledge
            EXPECT_LT(at(o).y, 0.5f);
        }
    }
}

TEST(PhysicsMotion, AngularVelocityIsInDegreesPerSecond) {
    PhysicsFixture f({0, 0});
    SceneObject& o = f.box("Wheel", {0, 0}, {1, 1}, BodyType::Dynamic);
    o.getComponent<RigidBody>()->setAngularVelocity(90);
    f.steps(50);
    // Box2D works in radians, so both the setter and the getter have to convert; the rotation
    // below catches an error that cancels out between the two.
    EXPECT_NEAR(o.getComponent<RigidBody>()->angularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(o.transform().rotation(), 90.0f, 0.01f);
}

TEST(PhysicsMotion, AForceActsForOneStepAndAnImpulseAtOnce) {
    PhysicsFixture f({0, 0});
    SceneObject& pushed = f.box("Pushed", {0, 0}, {1, 1}, BodyType::Dynamic);
    SceneObject& kicked = f.box("Kicked", {0, 5}, {1, 1}, BodyType::Dynamic);
    for (SceneObject* o : {&pushed, &kicked}) o->getComponent<RigidBody>()->setMass(2);
    f.steps(1);  // the bodies exist now

    // A force of 10 on a mass of 2 for 0.02 s adds 10 / 2 * 0.02 = 0.1. An impulse of 10 adds 10 /
    // 2 = 5 without waiting for a step.
    pushed.getComponent<RigidBody>()->addForce({10, 0}, ForceMode::Force);
    kicked.getComponent<RigidBody>()->addForce({10, 0}, ForceMode::Impulse);
    EXPECT_NEAR(kicked.getComponent<RigidBody>()->velocity().x, 5.0f, 1e-5f);
    f.steps(1);
    EXPECT_NEAR(pushed.getComponent<RigidBody>()->velocity().x, 10.0f / 2 * 0.02f, 1e-6f);
    // Were the force still acting, these five steps would bring the speed to 0.6.
    f.steps(5);
    EXPECT_NEAR(pushed.getComponent<RigidBody>()->velocity().x, 0.1f, 1e-6f);
    EXPECT_NEAR(kicked.getComponent<RigidBody>()->velocity().x, 5.0f, 1e-5f);
}

TEST(PhysicsMotion, ForcesAndVelocitiesGivenBeforeTheBodyExistsAreKept) {
    PhysicsFixture f({0, 0});
    SceneObject& o = f.box("Shot", {0, 0}, {1, 1}, BodyType::Dynamic);
    auto* body = o.getComponent<RigidBody>();
    body->setVelocity({3, 0});
    body->addForce({0, 1}, ForceMode::Impulse);
    // The set velocity can be read back at once, while the waiting impulse shows only after the
    // step that makes the body.
    EXPECT_EQ(body->velocity(), (Vec2{3, 0}));
    f.steps(1);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-6f);
    EXPECT_NEAR(body->velocity().y, 1.0f, 1e-6f);
}

TEST(PhysicsMotion, SwitchingToKinematicStopsTheBodyAndBackLetsItFallWithItsMass) {
    PhysicsFixture f;
    SceneObject& o = f.box("Walker", {0, 10}, {1, 1}, BodyType::Dynamic);
    auto* body = o.getComponent<RigidBody>();
    body->setMass(4);
    // Ten steps of falling give the body a speed of about -1.96, so the switch below has something
    // to stop.
    f.steps(10);
    body->setKinematic(true);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    const float heldAt = at(o).y;
    f.steps(25);
    EXPECT_EQ(at(o).y, heldAt);

    body->setKinematic(false);
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    body->addForce({8, 0}, ForceMode::Impulse);  // Box2D resets the mass on a type change
    // 8 / 4 = 2. With the mass recomputed from the shape, 1 for this box, it would be 8.
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5f);
    f.steps(10);
    // The fall starts again from rest: ten steps give -1.96, with nothing left over from the fall
    // before the switch.
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(at(o).y, heldAt);
}

TEST(PhysicsMotion, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
    struct Case {
        BodyType type;
        Vec2 velocity;
    } cases[] = {{BodyType::Kinematic, {0, 0}}, {BodyType::Kinematic, {1, 0}}, {BodyType::Dynamic, {0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PhysicsFixture f;
        SceneObject& o = f.box("Mover", {0, 0}, {1, 1}, c.type);
        auto* body = o.getComponent<RigidBody>();
        body->setVelocity(c.velocity);
        // Covering more than 1 m in one step means over 50 m/s, and none of that may remain as
        // velocity afterwards. The dynamic case runs under gravity, whose 0.196 per step must not
        // show either.
        body->movePosition({1, 0.5f});
        f.steps(1);
        EXPECT_NEAR(at(o).x, 1.0f, 1e-4f);
        EXPECT_NEAR(at(o).y, 0.5f, 1e-4f);
        EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(body->velocity().y, c.velocity.y, 1e-5f);
    }
}

TEST(PhysicsMotion, AKinematicMoveSweepsASleepingBoxAside) {
    PhysicsFixture f;
    f.ground(0.5f);
    SceneObject& box = f.box("Box", {0, 1}, {1, 1}, BodyType::Dynamic);
    // At 1.1 its lower side is 0.1 above the ground, so the pusher meets the box and not the
    // floor.
    SceneObject& pusher = f.box("Pusher", {-2, 1.1f}, {1, 1}, BodyType::Kinematic);
    f.steps(100);
    ASSERT_FALSE(box.getComponent<RigidBody>()->isAwake());
    for (int i = 1; i <= 20; ++i) {
        // Moves of 0.1 per step end at x = 0 with the pusher's right side at 0.5, so a box of half
        // width 0.5 must end near x = 1. Contact comes halfway, at x = -1, and has to wake the
        // box.
        pusher.getComponent<RigidBody>()->movePosition({-2 + 0.1f * i, 1.1f});
        f.steps(1);
    }
    EXPECT_GT(at(box).x, 0.9f);
}

TEST(PhysicsMotion, CodeThatMovesATransformMovesTheBody) {
    PhysicsFixture f({0, 0});
    SceneObject& o = f.box("Box", {0, 0}, {1, 1}, BodyType::Dynamic);
    o.getComponent<RigidBody>()->setVelocity({1, 0});
    f.steps(10);
    o.transform().setPosition({5, 5, 0});
    o.transform().setRotation(30);
    f.steps(1);
    // One step at the kept speed of 1 adds 0.02 to the new position: the transform wins over the
    // body's old place, and the velocity survives.
    EXPECT_NEAR(at(o).x, 5.02f, 1e-4f);
    EXPECT_NEAR(at(o).y, 5.0f, 1e-4f);
    EXPECT_NEAR(o.transform().rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(o.getComponent<RigidBody>()->position().x, 5.02f, 1e-4f);
}

TEST(PhysicsMotion, TimeScaleZeroStopsEveryBody) {
    PhysicsFixture f;
    SceneObject& faller = f.box("Faller", {0, 10}, {1, 1}, BodyType::Dynamic);
    SceneObject& slider = f.box("Slider", {5, 0}, {1, 1}, BodyType::Kinematic);
    slider.getComponent<RigidBody>()->setVelocity({2, 0});
    f.steps(5);
    const Vec2 fallerAt = at(faller), sliderAt = at(slider);
    const Vec2 fallerVelocity = faller.getComponent<RigidBody>()->velocity();
    f.engine.time().timeScale = 0;
    // Whole engine frames are run here, half a second of real time, to show that the frames go on
    // while simulated time stands still.
    for (int i = 0; i < 30; ++i) f.engine.frame(1.0 / 60);
    EXPECT_EQ(at(faller), fallerAt);
    EXPECT_EQ(at(slider), sliderAt);
    EXPECT_EQ(faller.getComponent<RigidBody>()->velocity(), fallerVelocity);
    f.engine.time().timeScale = 1;
    f.steps(1);
    EXPECT_LT(at(faller).y, fallerAt.y);
}

TEST(PhysicsMotion, AnInactiveObjectLeavesTheWorldAndComesBackWhereItWas) {
    PhysicsFixture f;
    SceneObject& o = f.box("Box", {0, 10}, {1, 1}, BodyType::Dynamic);
    f.steps(5);
    o.setActive(false);
    f.steps(1);
    // Taken after the step that follows the deactivation, so the check covers only the time spent
    // outside the world.
    const Vec2 leftAt = at(o);
    f.steps(20);
    EXPECT_EQ(at(o), leftAt);
    EXPECT_EQ(f.world.overlapPoint(leftAt), nullptr);
    o.setActive(true);
    f.steps(1);
    EXPECT_NE(f.world.overlapPoint(at(o)), nullptr);
    f.steps(5);
    EXPECT_LT(at(o).y, leftAt.y);
}

TEST(PhysicsMotion, ADisabledGroundColliderLetsTheBoxFallThrough) {
    PhysicsFixture f;
    SceneObject& ground = f.ground(0.5f);
    SceneObject& o = f.box("Box", {0, 1.5f}, {1, 1}, BodyType::Dynamic);
    f.steps(30);
    EXPECT_NEAR(at(o).y, 1.0f, 0.02f);
    ground.getComponent<BoxCollider>()->setEnabled(false);
    // A free fall of one second covers about 4.9 m, well past the limit below.
    f.steps(50);
    EXPECT_LT(at(o).y, -1.0f);
}

}  // namespace
