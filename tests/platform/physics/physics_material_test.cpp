/*
 * Checks what a collider's material does in contact: bounciness against the height of a rebound,
 * friction against sliding on a slope. The drop tests place a ball with one helper and measure it
 * with another, which steps the world itself, so a ball must be at 3 m and at rest before each
 * measurement. Materials are held by shared pointer, and one test changes a material under two
 * balls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

// A ball dropped 2.75 m onto the ground; how high it comes back up after the first impact.
float reboundHeight(PhysicsFixture& f, SceneObject& ball, int steps = 120) {
    float peak = -1, lowest = 100;
    bool landed = false;
    for (int i = 0; i < steps; ++i) {
        f.steps(1);
        const float y = at(ball).y - 0.25f;  // its bottom above the ground's top
        lowest = std::min(lowest, y);
        // An upward speed marks the impact. Heights before it stay out of the peak, which would
        // otherwise be the drop height; a ball that never turns upward gives 0.
        if (!landed && ball.getComponent<RigidBody>()->velocity().y > 0) landed = true;
        if (landed) peak = std::max(peak, y);
    }
    return landed ? peak : 0;
}

SceneObject& ballAt(PhysicsFixture& f, const std::string& name, float x, std::shared_ptr<PhysicsMaterial> material) {
    SceneObject& ball = f.object(name, {x, 3});
    ball.addComponent<RigidBody>();
    auto& circle = ball.addComponent<CircleCollider>();
    circle.setRadius(0.25f);
    circle.setMaterial(std::move(material));
    return ball;
}

TEST(PhysicsMaterials, BouncinessSetsTheRebound) {
    struct Case {
        std::shared_ptr<PhysicsMaterial> material;
        // Height goes with speed squared: 0.8 keeps 0.64 of 2.75 m, which is 1.76 m.
        float expected;  // of the 2.75 m drop: bounciness squared
    } cases[] = {
        {nullptr, 0},
        {std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.4f, 0.5f}), 2.75f * 0.25f},
        {std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.4f, 0.8f}), 2.75f * 0.64f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        PhysicsFixture f;
        f.ground(0);
        SceneObject& ball = ballAt(f, "Ball", 0, c.material);
        EXPECT_NEAR(reboundHeight(f, ball), c.expected, 0.15f);
    }
}

TEST(PhysicsMaterials, AMaterialCanBeRemovedSetAgainAndChangedForAllWhoShareIt) {
    PhysicsFixture f;
    f.ground(0);
    auto bouncy = std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.4f, 0.8f});
    SceneObject& a = ballAt(f, "A", 0, bouncy);
    SceneObject& b = ballAt(f, "B", 5, bouncy);
    EXPECT_GT(reboundHeight(f, a, 100), 1.5f);

    auto reset = [&](SceneObject& ball) {
        // The speed is cleared too, or what is left of the last bounce would change the next drop.
        ball.transform().setPosition({at(ball).x, 3, 0});
        ball.getComponent<RigidBody>()->setVelocity({0, 0});
    };
    a.getComponent<CircleCollider>()->setMaterial(nullptr);
    reset(a);
    EXPECT_LT(reboundHeight(f, a, 100), 0.05f);

    a.getComponent<CircleCollider>()->setMaterial(bouncy);
    reset(a);
    EXPECT_GT(reboundHeight(f, a, 100), 1.5f);

    bouncy->bounciness = 0;  // both balls hold it
    reset(a);
    reset(b);
    EXPECT_LT(reboundHeight(f, a, 100), 0.05f);
    // B fell as well during A's 100 steps, so it is lifted again before its own turn.
    reset(b);
    EXPECT_LT(reboundHeight(f, b, 100), 0.05f);
}

TEST(PhysicsMaterials, FrictionHoldsABoxOnASlope) {
    for (float friction : {0.0f, 1.0f}) {
        SCOPED_TRACE(friction);
        PhysicsFixture f;
        SceneObject& slope = f.box("Slope", {0, 0}, {20, 1}, std::nullopt);
        slope.transform().setRotation(20);
        auto surface = std::make_shared<PhysicsMaterial>(PhysicsMaterial{friction, 0});
        slope.getComponent<BoxCollider>()->setMaterial(surface);
        // The two half heights add up to 1, so 1.05 along the slope's normal starts the crate just
        // above the surface. Staying put at 20 degrees takes a friction of tan 20 = 0.36, between
        // the two values tried.
        SceneObject& crate = f.box("Crate", rotate({0, 1.05f}, 20), {1, 1}, BodyType::Dynamic);
        crate.transform().setRotation(20);
        crate.getComponent<BoxCollider>()->setMaterial(surface);
        const Vec2 start = at(crate);
        f.steps(50);
        if (friction > 0) EXPECT_NEAR((at(crate) - start).length(), 0.0f, 0.05f);
        else EXPECT_GT((start - at(crate)).length(), 1.0f);
    }
}

}  // namespace
