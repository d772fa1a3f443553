/*
 * Checks what point, circle and ray queries on the physics world return, and which colliders they
 * pass over by layer, trigger setting, enabled flag or active flag. Most tests share a small
 * weightless scene whose boxes stay where they were put, so expected hits can be worked out from
 * the box edges. Queries return a collider pointer or an optional hit, and finding nothing is a
 * plain empty result. Some tests query straight after a change and others after a step, and that
 * difference is part of what they check.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

// The layer is a bit index and must be from 0 to 31, since shifting a 32-bit value further is
// undefined.
LayerMask only(int layer) { return {1u << layer}; }

// Ground along y = 0, a player above it, a trigger to the right.
struct QueryScene : PhysicsFixture {
    // Without gravity the dynamic player stays at (0, 2), and the coordinates in the tests stay
    // right.
    QueryScene() : PhysicsFixture({0, 0}) {
        // The ground fills y -0.5 to 0.5 and x -5 to 5, the player y 1.5 to 2.5, which leaves a
        // gap of 1 between them. The arrow fills x 3.5 to 4.5 with ground below it.
        groundBox = box("Ground", {0, 0}, {10, 1}, std::nullopt, kGround).getComponent<BoxCollider>();
        playerBox = box("Player", {0, 2}, {1, 1}, BodyType::Dynamic, kPlayer).getComponent<BoxCollider>();
        arrowBox = box("Arrow", {4, 2}, {1, 1}, std::nullopt, kPieces).getComponent<BoxCollider>();
        arrowBox->setTrigger(true);
        steps(1);
    }
    // The fixture's scene owns these components; the pointers are plain references for comparing
    // results.
    BoxCollider* groundBox;
    BoxCollider* playerBox;
    BoxCollider* arrowBox;
};

TEST(PhysicsQueries, OverlapPointAndCircleFindWhatIsThereOnTheAskedLayers) {
    QueryScene f;
    struct Case {
        const char* name;
        Vec2 centre;
        float radius;  // < 0: a point
        LayerMask mask;
        // A query returns one collider, so a circle here reaches at most one that its mask allows.
        // Centre 0.9 with radius 0.5 spans 0.4 to 1.4 and meets the ground only; centre 1.3 with
        // radius 0.3 spans 1.0 to 1.6 and meets the player only.
        Collider* expected;
    } cases[] = {
        {"point in the ground", {3, 0}, -1, LayerMask::all(), f.groundBox},
        {"point in the player", {0.3f, 2.3f}, -1, LayerMask::all(), f.playerBox},
        {"point in the player, ground only", {0.3f, 2.3f}, -1, only(kGround), nullptr},
        {"point in the player, player only", {0.3f, 2.3f}, -1, only(kPlayer), f.playerBox},
        {"point in the air", {0, 1}, -1, LayerMask::all(), nullptr},
        {"point in a trigger", {4, 2}, -1, LayerMask::all(), f.arrowBox},
        {"circle reaching the ground", {0, 0.9f}, 0.5f, LayerMask::all(), f.groundBox},
        {"circle reaching the ground, player only", {0, 0.9f}, 0.5f, only(kPlayer), nullptr},
        {"circle under the player's feet", {0, 1.3f}, 0.3f, LayerMask::all(), f.playerBox},
        {"circle between them", {0, 1.0f}, 0.4f, LayerMask::all(), nullptr},
        {"circle on nothing's layer", {0, 0}, 3, LayerMask{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* found = c.radius < 0 ? f.world.overlapPoint(c.centre, c.mask) : f.world.overlapCircle(c.centre, c.radius, c.mask);
        EXPECT_EQ(found, c.expected);
    }
}

TEST(PhysicsQueries, TriggersAreHitUnlessTheWorldIsToldOtherwise) {
    QueryScene f;
    EXPECT_EQ(f.world.overlapCircle({4, 2}, 0.1f), f.arrowBox);
    ASSERT_TRUE(f.world.raycast({4, 5}, {0, -1}, 10));
    EXPECT_EQ(f.world.raycast({4, 5}, {0, -1}, 10)->collider, f.arrowBox);
    // With triggers passed over, the same ray goes on from the arrow's top at 2.5 to the ground's
    // top at 0.5.
    f.world.setQueriesHitTriggers(false);
    EXPECT_EQ(f.world.overlapPoint({4, 2}), nullptr);
    ASSERT_TRUE(f.world.raycast({4, 5}, {0, -1}, 10));
    EXPECT_EQ(f.world.raycast({4, 5}, {0, -1}, 10)->collider, f.groundBox);
}

TEST(PhysicsQueries, DisabledAndInactiveCollidersAreNotThere) {
    QueryScene f;
    // No step comes between these changes and the queries, so a query must not answer from the
    // state of the last step.
    f.playerBox->setEnabled(false);
    EXPECT_EQ(f.world.overlapPoint({0, 2}), nullptr);
    f.playerBox->setEnabled(true);
    f.arrowBox->object().setActive(false);
    EXPECT_EQ(f.world.overlapPoint({4, 2}), nullptr);
}

TEST(PhysicsQueries, ACollidersMadeThisFrameIsFoundAtOnce) {
    QueryScene f;
    f.box("Crate", {-3, 2}, {1, 1}, std::nullopt);
    EXPECT_NE(f.world.overlapPoint({-3, 2}), nullptr);
}

// Three crates on a line, made out of order so the tree does not list them by distance.
TEST(PhysicsQueries, ARayReportsTheNearestHitOnItsLayers) {
    PhysicsFixture f({0, 0});
    // The crates' near sides are at 8.5, 5.5 and 2.5, which are the hit distances for a ray from
    // the origin.
    auto* far = f.box("Far", {9, 0}, {1, 1}, std::nullopt, kPieces).getComponent<BoxCollider>();
    auto* middle = f.box("Middle", {6, 0}, {1, 1}, std::nullopt, kPieces).getComponent<BoxCollider>();
    auto* near = f.box("Near", {3, 0}, {1, 1}, std::nullopt, kGround).getComponent<BoxCollider>();
    struct Case {
        const char* name;
        Vec2 origin, direction;
        float distance;
        LayerMask mask;
        Collider* expected;
        // Distances are in world units whatever the direction's length, so {4, 0} still gives 2.5.
        // A ray that starts inside a crate does not report it: from x = 3 the first hit is the
        // middle crate at 5.5, again 2.5 away.
        float hitDistance;
    } cases[] = {
        {"nearest of all", {0, 0}, {1, 0}, 20, LayerMask::all(), near, 2.5f},
        {"a direction of any length", {0, 0}, {4, 0}, 20, LayerMask::all(), near, 2.5f},
        {"nearest on the pieces layer", {0, 0}, {1, 0}, 20, only(kPieces), middle, 5.5f},
        {"from the other side", {12, 0}, {-1, 0}, 20, LayerMask::all(), far, 2.5f},
        {"too short", {0, 0}, {1, 0}, 2, LayerMask::all(), nullptr, 0},
        {"starting inside the near crate", {3, 0}, {1, 0}, 20, LayerMask::all(), middle, 2.5f},
        {"no direction", {0, 0}, {0, 0}, 20, LayerMask::all(), nullptr, 0},
        {"no distance", {0, 0}, {1, 0}, 0, LayerMask::all(), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = f.world.raycast(c.origin, c.direction, c.distance, c.mask);
        // A ray with no direction or no distance is an ordinary miss. Box2D itself asserts on a
        // ray of zero length, so such a ray must not get that far.
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
        // Only the sign of the direction is used, because its length does not scale the hit
        // distance.
        EXPECT_NEAR(hit->point.x, c.origin.x + c.hitDistance * (c.direction.x > 0 ? 1 : -1), 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.direction.x > 0 ? -1.0f : 1.0f, 1e-5f);
    }
}

TEST(PhysicsQueries, ABodilessColliderMovedByCodeIsFoundWhereItWentAfterTheStep) {
    PhysicsFixture f({0, 0});
    SceneObject& platform = f.box("Platform", {0, 0}, {2, 0.5f}, std::nullopt);
    f.steps(1);
    platform.transform().setPosition({5, 1, 0});
    f.steps(1);
    EXPECT_EQ(f.world.overlapPoint({0, 0}), nullptr);
    // The moved platform covers x 4 to 6 and y 0.75 to 1.25, so this point lies just inside its
    // far corner.
    EXPECT_EQ(f.world.overlapPoint({5.9f, 1.2f}), platform.getComponent<BoxCollider>());
}

}  // namespace
