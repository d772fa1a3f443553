/*
 * Checks the arithmetic between local and world placement in a tree of transforms. The objects are
 * built directly, without a scene or any frames, since the results are there as soon as a setter
 * returns. A table of parent placements tests the conversion in both directions, and two further
 * tests cover moving along an object's own axes and changing its parent.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace sw;

namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// One parent placement, with the rotation in degrees, and the same child point seen from the
// parent and from the world.
struct Case {
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 childWorld;
};

class TransformConversions : public ::testing::TestWithParam<Case> {};

TEST_P(TransformConversions, WorldAndLocalAgree) {
    const Case c = GetParam();
    SceneObject parent("p"), child("c");
    parent.transform().setLocalPosition(c.parentPos);
    parent.transform().setLocalRotation(c.parentRot);
    parent.transform().setLocalScale(c.parentScale);
    // The false leaves the child's local values alone instead of keeping its place in the world.
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition(c.childLocal);
    expectNear(child.transform().position(), c.childWorld);
    expectNear(parent.transform().inverseTransformPoint(c.childWorld), c.childLocal);
    // Setting the world position back gives the same local one.
    child.transform().setPosition(c.childWorld);
    expectNear(child.transform().localPosition(), c.childLocal);
}

// The parent's scale applies first, then its rotation, then its position. In the last row (1, 1)
// is scaled to (2, 1), turned by 90 degrees to (-1, 2) and moved by (1, 0) to (0, 2). Turning
// before scaling would give (-1, 2) instead.
INSTANTIATE_TEST_SUITE_P(
    Table, TransformConversions,
    ::testing::Values(Case{{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 0}, {1, 2, 0}},
                      Case{{5, -1, 0}, 0, {1, 1, 1}, {1, 2, 3}, {6, 1, 3}},
                      Case{{0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      Case{{2, 2, 0}, 180, {2, 2, 1}, {1, 1, 0}, {0, 0, 0}},
                      Case{{0, 0, 0}, 0, {-1, 1, 1}, {3, 1, 0}, {-3, 1, 0}},
                      Case{{1, 0, 0}, 90, {2, 1, 1}, {1, 1, 0}, {0, 2, 0}}));

TEST(Transform, TranslateMovesAlongOwnAxesWithRotationButNotScale) {
    SceneObject o("o");
    o.transform().setLocalScale({-3, 2, 1});  // mirrored and stretched: no effect on the step
    o.transform().translate({1, 0, 0});
    expectNear(o.transform().position(), {1, 0, 0});
    o.transform().setLocalRotation(90);
    // Its own x axis now points along the world's y, so the 2 is added there and (1, 0) becomes
    // (1, 2).
    o.transform().translate({2, 0, 0});
    expectNear(o.transform().position(), {1, 2, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementAndTheHierarchyActivity) {
    SceneObject a("a"), b("b");
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalRotation(45);
    b.transform().setLocalPosition({1, 1, 0});
    // Without a second argument the world placement is kept: the local values are recomputed
    // against a parent that is moved by 10 and turned by 45 degrees.
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), {1, 1, 0});
    EXPECT_NEAR(b.transform().rotation(), 0, 1e-4);
    EXPECT_EQ(b.path(), "a/b");
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    b.transform().setParent(nullptr);
    // Its own active flag was never changed, so it is active again as soon as no inactive parent
    // stands above it.
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_TRUE(a.transform().children().empty());
}

}  // namespace
