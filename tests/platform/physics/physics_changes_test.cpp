// What code changes between steps reaches Box2D even after the world has been still for long
// (the physics then skips its passes over every body and collider).
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

// Each layer has its own mask with one bit per layer. The pair is cleared in both masks so that
// they agree, and moving an object to kHazards is then enough to let it drop through the ground.
std::array<std::uint32_t, 32> hazardsPassTheGround() {
    auto collides = everythingCollides();
    collides[kHazards] &= ~(1u << kGround);
    collides[kGround] &= ~(1u << kHazards);
    return collides;
}

// A plank resting on the ground, a bodiless post in the air, a cart standing on the wheel of a
// child object and carrying a flag on another, and a static body hanging below a plain object.
struct StillWorld : PhysicsFixture {
    StillWorld() : PhysicsFixture({0, -9.81f}, hazardsPassTheGround()) {
        // The ground's top lies at y = 0, so the plank, 0.5 high and centred at 0.25, starts out
        // just touching it.
        ground(0);
        plank = &box("Plank", {0, 0.25f}, {2, 0.5f}, BodyType::Dynamic);
        post = &box("Post", {-8, 3}, {1, 1}, std::nullopt);
        cart = &object("Cart", {8, 1});
        // The cart's body has no collider on its own object. Only the wheel holds it up: its
        // centre lies at 1 - 0.75 = 0.25 and its bottom at 0. When the wheel stops touching the
        // ground, the cart falls.
        cart->addComponent<RigidBody>();
        wheel = &child(*cart, "Wheel", {0, -0.75f}, {2, 0.5f});
        flag = &child(*cart, "Flag", {0, 1}, {0.2f, 1});
        holder = &object("Holder", {14, 0});
        // The holder has no body, so the hanging body, at (14, 0 + 3), can only learn of the
        // holder's move through the transforms.
        hanging = &child(*holder, "Hanging", {0, 3}, {1, 1});
        hanging->addComponent<RigidBody>().setBodyType(BodyType::Static);
        // 100 steps are two seconds, well over the half second of rest after which Box2D by
        // default puts a body to sleep.
        steps(100);
    }
    SceneObject& child(SceneObject& parent, const std::string& name, Vec2 local, Vec2 size) {
        SceneObject& o = scene().createObject(name, &parent);
        o.transform().setLocalPosition({local.x, local.y, 0});
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    Collider* found(Vec2 point) { return world.overlapPoint(point); }
    static Collider* collider(SceneObject& o) { return o.getComponent<BoxCollider>(); }

    SceneObject *plank, *post, *cart, *wheel, *flag, *holder, *hanging;
};

TEST(PhysicsChanges, EveryKindOfChangeByCodeAfterLongStillnessReachesTheWorld) {
    struct Case {
        const char* change;
        std::function<void(StillWorld&)> make;
        // One step must do for a change that shows at once. The layer cases need a fall: 30 steps
        // are 0.6 s, or about 1.8 units, which takes the plank from 0.25 to about -1.5 and the
        // cart from 1 to about -0.8.
        int steps;
        // The probe points lie outside the old shape and inside the new one. The plank turned
        // upright reaches 0.25 + 1 = 1.25, so y = 0.9 hits it, where its top was at 0.5. The flag
        // scaled by 10 is 2 wide and spans x from 7 to 9, so 8.8 hits it.
        std::function<bool(StillWorld&)> holds;
    } cases[] = {
        {"a body moved", [](StillWorld& w) { w.plank->transform().setPosition({0, 4, 0}); }, 1,
         [](StillWorld& w) { return w.found({0, 4}) == w.collider(*w.plank); }},
        {"a body turned", [](StillWorld& w) { w.plank->transform().setRotation(90); }, 1,
         [](StillWorld& w) { return w.found({0, 0.9f}) == w.collider(*w.plank); }},
        {"a body scaled", [](StillWorld& w) { w.plank->transform().setLocalScale({2, 2, 1}); }, 1,
         [](StillWorld& w) { return w.found({1.5f, 0.6f}) == w.collider(*w.plank); }},
        {"a body's layer", [](StillWorld& w) { w.plank->setLayer(kHazards); }, 30,
         [](StillWorld& w) { return at(*w.plank).y < -0.5f; }},
        {"a body switched off", [](StillWorld& w) { w.plank->getComponent<RigidBody>()->setEnabled(false); }, 1,
         [](StillWorld& w) { return w.found({0, 0.25f}) == nullptr; }},
        {"a collider switched off", [](StillWorld& w) { w.collider(*w.plank)->setEnabled(false); }, 1,
         [](StillWorld& w) { return !w.collider(*w.plank)->inWorld(); }},
        {"an object made inactive", [](StillWorld& w) { w.plank->setActive(false); }, 1,
         [](StillWorld& w) { return !w.collider(*w.plank)->inWorld(); }},
        {"a bodiless collider moved", [](StillWorld& w) { w.post->transform().setPosition({-8, 6, 0}); }, 1,
         [](StillWorld& w) { return w.found({-8, 6}) == w.collider(*w.post) && !w.found({-8, 3}); }},
        {"a child collider moved", [](StillWorld& w) { w.flag->transform().setLocalPosition({0, 3, 0}); }, 1,
         [](StillWorld& w) { return w.found({8, 3.9f}) == w.collider(*w.flag); }},
        {"a child collider scaled", [](StillWorld& w) { w.flag->transform().setLocalScale({10, 1, 1}); }, 1,
         [](StillWorld& w) { return w.found({8.8f, 2}) == w.collider(*w.flag); }},
        {"a child collider's layer", [](StillWorld& w) { w.wheel->setLayer(kHazards); }, 30,
         [](StillWorld& w) { return at(*w.cart).y < 0; }},
        {"a child made inactive", [](StillWorld& w) { w.flag->setActive(false); }, 1,
         [](StillWorld& w) { return !w.collider(*w.flag)->inWorld(); }},
        {"a child taken off the body", [](StillWorld& w) { w.flag->transform().setParent(nullptr); }, 1,
         [](StillWorld& w) { return w.collider(*w.flag)->attachedRigidBody() == nullptr && w.collider(*w.flag)->inWorld(); }},
        {"a collider put under the body", [](StillWorld& w) { w.post->transform().setParent(&w.cart->transform()); }, 1,
         [](StillWorld& w) { return w.collider(*w.post)->attachedRigidBody() == w.cart->getComponent<RigidBody>(); }},
        {"the plain parent of a body moved", [](StillWorld& w) { w.holder->transform().setPosition({14, 10, 0}); }, 1,
         [](StillWorld& w) { return w.hanging->getComponent<RigidBody>()->position() == Vec2{14, 13}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh world for each case, so that no change wakes the bodies for the next one.
        StillWorld w;
        ASSERT_FALSE(w.plank->getComponent<RigidBody>()->isAwake());
        ASSERT_FALSE(w.cart->getComponent<RigidBody>()->isAwake());
        // The condition has to be false beforehand, or the check after the change would prove
        // nothing.
        ASSERT_FALSE(c.holds(w));
        c.make(w);
        w.steps(c.steps);
        EXPECT_TRUE(c.holds(w));
    }
}

TEST(PhysicsChanges, AChangeUndoneLeavesTheBodyWhereItWasAndOneUndoneAStepLaterComesBack) {
    StillWorld w;
    RigidBody& plank = *w.plank->getComponent<RigidBody>();
    // The rest height is read back rather than taken as 0.25, since the solver may settle the
    // plank slightly off it.
    const Vec2 rest = plank.position();
    // Both changes are taken back before a step runs, so the physics can only see the final state,
    // which equals the one it already had.
    w.plank->transform().setPosition({0, 4, 0});
    w.plank->transform().setPosition({rest.x, rest.y, 0});
    w.plank->setActive(false);
    w.plank->setActive(true);
    w.steps(1);
    EXPECT_NEAR(plank.position().y, rest.y, 1e-3f);
    EXPECT_TRUE(w.collider(*w.plank)->inWorld());

    // Stillness is built up again, so that the second half also starts from a world at rest.
    w.steps(100);
    w.plank->transform().setPosition({0, 4, 0});
    w.flag->setActive(false);
    // This time a step runs between the change and its undoing, so both the move and the way back
    // have to be carried over.
    w.steps(1);
    EXPECT_EQ(w.found({0, 4}), w.collider(*w.plank));
    w.plank->transform().setPosition({rest.x, rest.y, 0});
    w.flag->setActive(true);
    w.steps(1);
    EXPECT_EQ(w.found({0, 4}), nullptr);
    EXPECT_NEAR(plank.position().y, rest.y, 1e-3f);
    EXPECT_TRUE(w.collider(*w.flag)->inWorld());
}

// Only the physics moves the falling body; its child's own static body must still follow it.
TEST(PhysicsChanges, ABodyBelowAFallingBodyFollowsIt) {
    PhysicsFixture f;
    f.ground(0);
    SceneObject& crate = f.box("Crate", {0, 5}, {1, 1}, BodyType::Dynamic);
    SceneObject& rider = f.scene().createObject("Rider", &crate);
    // Three units to the side, the rider's collider stays clear of the crate and cannot disturb
    // its fall.
    rider.transform().setLocalPosition({3, 0, 0});
    rider.addComponent<RigidBody>().setBodyType(BodyType::Static);
    rider.addComponent<BoxCollider>();
    // The crate falls 4.5 units in just under a second. After three seconds it rests at about y =
    // 0.5, and the rider has to have come down with it.
    f.steps(150);
    ASSERT_LT(at(crate).y, 1);
    const Vec2 riderAt = at(rider);
    // The body's own position is compared with the transform's: the transform follows its parent
    // by itself, while the body has to be moved along.
    EXPECT_NEAR(rider.getComponent<RigidBody>()->position().x, riderAt.x, 1e-4f);
    EXPECT_NEAR(rider.getComponent<RigidBody>()->position().y, riderAt.y, 1e-4f);
    EXPECT_EQ(f.world.overlapPoint(riderAt), rider.getComponent<BoxCollider>());
}

// Nothing else changes while the ball flies: the new bounciness is still taken at the landing.
TEST(PhysicsChanges, ASharedMaterialChangedInPlaceMidFlightHoldsAtTheNextLanding) {
    PhysicsFixture f;
    f.ground(0);
    auto bouncy = std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.4f, 0.8f});
    SceneObject& ball = f.object("Ball", {0, 3});
    RigidBody& body = ball.addComponent<RigidBody>();
    auto& circle = ball.addComponent<CircleCollider>();
    circle.setRadius(0.25f);
    circle.setMaterial(bouncy);
    // One counter runs through all three loops and ends them if the ball never turns, so a failure
    // cannot hang the test.
    int guard = 0;
    while (body.velocity().y <= 0 && ++guard < 200) f.steps(1);  // up to the first bounce
    ASSERT_LT(guard, 200);
    // Five more steps take the ball clear of the ground, so the change falls between two contacts.
    f.steps(5);
    // The value is written straight into the shared material, with no call on the collider that
    // could announce it.
    bouncy->bounciness = 0;
    while (body.velocity().y >= 0 && ++guard < 400) f.steps(1);  // over the top
    while (body.velocity().y < 0 && ++guard < 400) f.steps(1);   // down to the ground
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        f.steps(1);
        // The ball's centre is one radius, 0.25, above its lowest point, so this is the height of
        // the gap below it.
        peak = std::max(peak, at(ball).y - 0.25f);
    }
    EXPECT_LT(peak, 0.05f);
}

}  // namespace
