/*
 * Compares the registered description of each piece type in the table with a written list of its
 * fields and operations. No scene is loaded: a headless game is created for its type registry
 * alone. The comparison is exact, so a field that is added, renamed, reordered or made settable
 * fails the row of its type until the table is changed with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/reflection.h"
#include "support/headless.h"

namespace {

// What a level may set on each piece, and what the piece keeps for itself, in the order the
// piece declares them: "+name" is a scene key, "name" the component's own state with its own
// starting value. Operations are the names that controls and delayed calls reach.
struct Keys {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> operations;
};

class PieceKeys : public ::testing::TestWithParam<Keys> {};

TEST_P(PieceKeys, ALevelSetsOnlyThePiecesSceneValues) {
    const Keys k = GetParam();
    test::HeadlessGame g;
    const sw::TypeInfo* info = g.host.types.find(k.type);
    // Stops the row when the type is not registered, since the loops below read through the
    // pointer.
    ASSERT_NE(info, nullptr) << k.type;
    std::vector<std::string> fields, operations;
    // Folds the settable flag into the text, so one list comparison covers name, order and flag: a
    // settable speed becomes "+speed", a private timer stays "timer".
    for (const auto& f : info->fields) fields.push_back((f.settable ? "+" : "") + f.name);
    for (const auto& o : info->operations) operations.push_back(o.name);
    EXPECT_EQ(fields, k.fields) << k.type;
    EXPECT_EQ(operations, k.operations) << k.type;
}

// An empty list is a claim too: the type has to be registered and declare nothing there, as with
// CameraShake, which has neither fields nor operations.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceKeys,
    ::testing::Values(
        Keys{"DragDrop", {"+correctForm", "+areaMin", "+areaMax", "moving", "drag", "startPosX", "startPosY"}, {"NoDrag", "Drag"}},
        Keys{"Drag2", {"deltaX", "deltaY", "rb", "moveAllowed"}, {}},
        Keys{"DragToRotate", {"rotate", "mPrevPos", "mPosDelta"}, {"Rotate", "NoRotate"}},
        Keys{"RotateAndDrag", {}, {"RotateNoDrag", "DragNoRotate"}}, Keys{"Rotating", {"+speed"}, {}},
        Keys{"PortalController", {"+Portal", "+Player", "+PortalSFX", "SFXSoundVolume"}, {}},
        Keys{"DragDropMoving", {"+speed", "+initialPos", "+initialPosInVector"}, {"Rotate"}},
        Keys{"DragDropPendulum", {"timer", "speed", "phase"}, {}},
        Keys{"Pendulum", {"+body2D", "+leftPushRange", "+rightPushRange", "+velocityThreshold"}, {"Push"}},
        Keys{"MovementSupport", {"+waypoints", "current", "+speed", "WPradius"}, {}},
        Keys{"ChildDetach", {"+initialPos", "initialPosInVector"}, {}},
        Keys{"LaserGun",
             {"+projectile", "+shotPoint", "+camAnim", "timeBtwShots", "+startTimeBtwShots", "+initialPos",
              "+initialPosInVector", "+laserShotSFX", "SFXSoundVolume"},
             {}},
        Keys{"projectile", {"+speed", "+lifeTime", "+distance", "+whatIsSolid"}, {"DestroyProjectile"}},
        Keys{"ProjectileRight", {"+speed", "+lifeTime", "+distance", "+whatIsSolid"}, {"DestroyProjectile"}},
        Keys{"CircleThatDrop", {"+cameraShake", "+collisionVFX", "+collisonSFX", "SFXSoundVolume"}, {}},
        Keys{"CameraShake", {}, {}}, Keys{"FallenObjects", {"myRigidBody2D"}, {"MakeDynamic"}},
        Keys{"MadeDynamic", {"+playerPos", "+dynamicPos1", "dynamicPos1X", "playerPosX"}, {}},
        Keys{"HitVelDetection", {}, {}}));

}  // namespace
