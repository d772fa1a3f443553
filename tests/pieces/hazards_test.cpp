/*
 * Plays small scenes of hazards frame by frame and checks what they do to the walker, the camera
 * and other bodies. Scenes are built as JSON text by helper functions, with positions chosen so
 * that a marker or probe is just reached or just missed. A gun spawns bolts from templates, bolts
 * probe for solids and take health, a circle shakes the camera on contact, a marker releases a
 * hanging body, and a hard impact breaks an object. Frames last a sixtieth of a second, which is
 * where the frame counts come from.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/health.h"
#include "physics/physics_types.h"
#include "physics/rigid_body.h"
#include "pieces/camera_shake.h"
#include "pieces/circle_that_drop.h"
#include "pieces/fallen_objects.h"
#include "pieces/hit_vel_detection.h"
#include "pieces/laser_gun.h"
#include "pieces/made_dynamic.h"
#include "pieces/moving_game.h"
#include "pieces/projectile.h"

using namespace sw;
using namespace stepwise;
using test::num;
using test::MovingGame;

namespace {

// The two bolts differ only in component type: at rotation 0 the first flies left and the second
// right. At speed 6 a bolt covers 0.1 a frame.
const char* kBoltTemplates = R"(
  {"id": "bolt", "name": "Bolt", "components": [
     {"type": "projectile", "speed": 6, "lifeTime": 3, "distance": 1, "whatIsSolid": ["Player", "Ground"]}]},
  {"id": "boltRight", "name": "BoltRight", "components": [
     {"type": "ProjectileRight", "speed": 6, "lifeTime": 3, "distance": 1, "whatIsSolid": ["Player", "Ground"]}]})";

// The marker stays at x 0 while the gun's x varies. The muzzle is a child half a unit to the left,
// so turning the gun by 180 degrees carries it to the right side as well.
std::string gun(float x, float rotation = 0, const std::string& bolt = "#bolt") {
    return R"({"id": "marker", "name": "Marker", "position": [0, 5]},
      {"name": "Gun", "position": [)" + num(x) + R"(, 5], "rotation": )" + num(rotation) + R"(,
       "components": [{"type": "LaserGun", "projectile": ")" + bolt + R"(", "shotPoint": "#muzzle",
                       "startTimeBtwShots": 0.5, "initialPos": "#marker", "laserShotSFX": "laser"}],
       "children": [{"id": "muzzle", "name": "Muzzle", "position": [-0.5, 0]}]})";
}

// A walker that cannot move (a bodiless collider), with its hearts.
std::string walker(int health, bool withHealth = true) {
    std::string s = R"({"name": "Walker", "tag": "Player", "layer": "Player", "position": [0, 0],
       "components": [{"type": "BoxCollider", "size": [0.5, 0.9]})";
    // Without Health the popup object is still added below, so the scene differs in the one
    // component only.
    if (withHealth)
        s += R"(, {"type": "Health", "health": )" + std::to_string(health) +
             R"(, "numOfHearts": 3, "popup": "#life"})";
    s += R"(]}, {"id": "life", "name": "LifePopUp", "active": false})";
    return s;
}

// A bolt placed below the walker, its probe reaching up into it.
std::string boltAt(const std::string& name, float x, float y = -1) {
    // Speed 0 keeps the bolt in place. From y -1 a probe of length 1 ends at y 0, past the
    // walker's lower edge at -0.45. An x of 0.1 either way is within its half width of 0.25.
    return R"({"name": ")" + name + R"(", "position": [)" + num(x) + ", " + num(y) +
           R"(], "components": [{"type": "ProjectileRight", "speed": 0, "lifeTime": 3, "distance": 1,
                                  "whatIsSolid": ["Player", "Ground"]}]})";
}

struct GunCase {
    float x;  // the marker is at 0
    bool fires;
};

class GunAtMarker : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunAtMarker, FiresAtOrRightOfItsMarkerFromTheFirstFrameWithTheShotSound) {
    MovingGame g(gun(GetParam().x), kBoltTemplates);
    g.frames(1);
    const bool fires = GetParam().fires;
    EXPECT_EQ(g.countNamed("Bolt"), fires ? 1 : 0);
    EXPECT_EQ(g.sounds("laser"), fires ? 1 : 0);
    if (fires) {
        EXPECT_EQ(g.host.audio->record().back().volume, 0.1f);
        const Vec3 at = g.find("Bolt")->transform().position();
        // The tolerance is far below the 0.1 of one frame's flight, so the bolt must not have
        // moved yet in the frame that spawned it.
        EXPECT_NEAR(at.x, GetParam().x - 0.5f, 1e-4) << "spawned at the muzzle";
    }
    g.frames(9);
    // A gun short of its marker logs once a frame: 1 and 9 frames make 10 lines.
    EXPECT_EQ(g.logged("Not Moved yet", LogLevel::info), fires ? 0 : 10);
}

// The marker's own x counts as reached; a thousandth to the left of it does not.
INSTANTIATE_TEST_SUITE_P(Table, GunAtMarker,
                         ::testing::Values(GunCase{0, true}, GunCase{-0.001f, false}, GunCase{3, true},
                                           GunCase{-4, false}));

// The countdown runs only while the gun is armed. The first shot sets it to 0.5 and 10 armed
// frames take off about 0.17. The 30 disarmed frames must leave the rest untouched, so about 20
// more armed frames run it out and the next shot follows.
TEST(LaserGun, ArmsInTheFrameItIsMovedAndKeepsItsCountdownWhileDisarmed) {
    MovingGame g(gun(-2), kBoltTemplates);
    g.frames(20);
    EXPECT_EQ(g.sounds("laser"), 0);
    SceneObject* gunObject = g.find("Gun");
    gunObject->transform().setPosition({1, 5, 0});
    g.frames(1);
    EXPECT_EQ(g.sounds("laser"), 1) << "first shot in the arming frame";
    auto& laser = g.get<LaserGun>("Gun");
    EXPECT_EQ(laser.timeBtwShots, 0.5f);
    g.frames(10);
    const float left = laser.timeBtwShots;
    gunObject->transform().setPosition({-1, 5, 0});
    g.frames(30);
    EXPECT_EQ(laser.timeBtwShots, left);
    gunObject->transform().setPosition({1, 5, 0});
    int frames = 0;
    // The limit of 100 ends the loop for a gun that never fires again, and the check on the count
    // then fails instead of the test hanging.
    while (g.sounds("laser") == 1 && frames < 100) {
        g.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 21, 1) << "the rest of the half second, then the next shot";
}

TEST(LaserGun, TurnedHalfWayRoundFiresTheOtherWay) {
    for (float rotation : {0.0f, 180.0f}) {
        MovingGame g(gun(0, rotation), kBoltTemplates);
        g.frames(1);
        SceneObject* bolt = g.find("Bolt");
        ASSERT_NE(bolt, nullptr);
        EXPECT_NEAR(bolt->transform().rotation(), rotation, 1e-4);
        // Measured from after the spawning frame, so the muzzle's own offset does not enter: 30
        // frames of 0.1 make 3 units, left or right by rotation.
        const float x0 = bolt->transform().position().x;
        g.frames(30);
        const float moved = bolt->transform().position().x - x0;
        EXPECT_NEAR(moved, rotation == 0 ? -3 : 3, 0.01) << "rotation " << rotation;
    }
    MovingGame right(gun(0, 0, "#boltRight"), kBoltTemplates);
    // One frame to spawn and 30 to fly: from -0.5 the bolt gets to about 2.5.
    right.frames(31);
    EXPECT_GT(right.find("BoltRight")->transform().position().x, 2);
}

struct Hits {
    int health;
    int after;
    bool popUp;
};

class TwoBoltsOneFrame : public ::testing::TestWithParam<Hits> {};

// Both probes touch the walker in the same frame and each must cost a life; neither hit may hide
// the other. The bolts are counted one frame later, when their removal has taken effect.
TEST_P(TwoBoltsOneFrame, CostTwoLivesAndThePopUpShowsOnTheWayFromOneToZero) {
    MovingGame g(walker(GetParam().health) + ", " + boltAt("B1", -0.1f) + ", " + boltAt("B2", 0.1f));
    g.frames(1);
    EXPECT_EQ(g.get<Health>("Walker").health, GetParam().after);
    EXPECT_EQ(g.find("LifePopUp")->activeSelf(), GetParam().popUp);
    g.frames(1);
    EXPECT_EQ(g.countNamed("B1") + g.countNamed("B2"), 0) << "both gone with their hit";
}

// From 2 the lives go 1, 0 and the popup shows. From 1 they go 0, -1: the popup raised by the
// first hit stays up, and health is not held at zero. From 3 the walker never gets to zero.
INSTANTIATE_TEST_SUITE_P(Table, TwoBoltsOneFrame,
                         ::testing::Values(Hits{3, 1, false}, Hits{2, 0, true}, Hits{1, -1, true}));

TEST(Projectile, AWallTakesTheBoltAndNoLife) {
    // The wall reaches down to y -0.8, within the probe's span of -1 to 0, so it is the probe and
    // not the bolt's own position that meets it.
    MovingGame g(walker(3) + R"(, {"name": "Wall", "layer": "Ground", "position": [2, 0.1],
                                  "components": [{"type": "BoxCollider", "size": [0.3, 1.8]}]}, )" +
                boltAt("Bolt", 4));
    g.get<ProjectileRight>("Bolt").speed = -6;  // towards the walker, the wall in between
    // Long enough to matter: at 0.1 a frame the bolt would go from 4 to 0 and reach the walker if
    // the wall did not stop it.
    g.frames(40);
    EXPECT_EQ(g.countNamed("Bolt"), 0);
    EXPECT_EQ(g.get<Health>("Walker").health, 3);
}

TEST(Projectile, EndsAfterItsLifeTime) {
    MovingGame g(R"({"name": "Bolt", "components": [{"type": "projectile", "speed": 1, "lifeTime": 0.5,
                                                    "distance": 1, "whatIsSolid": ["Ground"]}]})");
    // Half a second is 30 frames: the bolt is still there after 29 and gone by 32, which leaves
    // room for rounding and for its removal.
    g.frames(29);
    EXPECT_EQ(g.countNamed("Bolt"), 1);
    g.frames(3);
    EXPECT_EQ(g.countNamed("Bolt"), 0);
}

TEST(Projectile, AWalkerWithoutHealthIsLeftAloneWithOneWarning) {
    MovingGame g(walker(0, false) + ", " + boltAt("B1", -0.1f) + ", " + boltAt("B2", 0.1f));
    g.frames(5);
    EXPECT_EQ(g.countNamed("B1") + g.countNamed("B2"), 0);
    // Two bolts hit, yet one warning is expected in all, not one for each bolt.
    EXPECT_EQ(g.warnings(), 1) << g.logText();
}

// The shake, run by a component of the scene the way a falling circle runs it.
TEST(CameraShake, StaysUpAndRightOfTheOriginForItsDurationThenRestores) {
    MovingGame g("");
    auto& shake = g.get<CameraShake>("Main Camera");
    Transform& cam = g.find("Main Camera")->transform();
    shake.startSequence(shake.Shake(0, 0.4f));
    EXPECT_EQ(cam.localPosition(), (Vec3{0, 0, -10})) << "duration 0 moves nothing";
    // A shake of no length must also leave no sequence waiting.
    EXPECT_EQ(g.host.engine.scene().sequenceCount(), 0u);

    shake.startSequence(shake.Shake(0.15f, 0.4f));
    int shaken = 0;
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = cam.localPosition();
        // Looked at before the frame is run, as starting the shake already applies its first
        // offset. An offset is at least 0.04, a tenth of the magnitude, so a shaken camera can't
        // be mistaken for one at rest.
        if (p == Vec3{0, 0, -10}) break;
        ++shaken;
        EXPECT_GE(p.x, 0.04f - 1e-6f);
        EXPECT_LE(p.x, 0.4f);
        EXPECT_GE(p.y, 0.04f - 1e-6f);
        EXPECT_LE(p.y, 0.4f);
        EXPECT_EQ(p.z, -10);
        g.frames(1);
    }
    EXPECT_NEAR(shaken, 9, 1) << "0.15 s at 60 frames a second, the first in the starting frame";
    EXPECT_EQ(cam.localPosition(), (Vec3{0, 0, -10}));
}

TEST(CameraShake, PutsTheCameraBackWhenTheRunEndsEarly) {
    MovingGame g(R"({"name": "Circle", "components": [{"type": "CircleThatDrop", "cameraShake": "#cam"}]})");
    auto& shake = g.get<CameraShake>("Main Camera");
    SceneObject* circle = g.find("Circle");
    // The circle runs the sequence although the shake belongs to the camera. At 5 seconds it would
    // go on for 300 frames, so the camera can be back this soon only because destroying the circle
    // ends the run and restores it.
    circle->getComponent<CircleThatDrop>()->startSequence(shake.Shake(5, 0.4f));
    g.frames(3);
    EXPECT_NE(g.find("Main Camera")->transform().localPosition(), (Vec3{0, 0, -10}));
    g.host.engine.scene().destroy(*circle);
    g.frames(1);
    EXPECT_EQ(g.find("Main Camera")->transform().localPosition(), (Vec3{0, 0, -10}));
}

// A second drop while the first still shakes: the camera ends where it rested, not at a point
// of the first shake.
TEST(CameraShake, OverlappingRunsPutTheCameraBackWhereItRested) {
    MovingGame g(R"({"name": "Circle", "components": [{"type": "CircleThatDrop", "cameraShake": "#cam"}]},
                   {"name": "Circle2", "components": [{"type": "CircleThatDrop", "cameraShake": "#cam"}]})");
    auto& shake = g.get<CameraShake>("Main Camera");
    g.get<CircleThatDrop>("Circle").startSequence(shake.Shake(0.15f, 0.4f));
    g.frames(3);
    g.get<CircleThatDrop>("Circle2").startSequence(shake.Shake(0.15f, 0.4f));
    // The first run lasts until about frame 9 and the second, begun 3 frames later, until about
    // frame 12, so both are over well before the check.
    g.frames(30);
    EXPECT_EQ(g.find("Main Camera")->transform().localPosition(), (Vec3{0, 0, -10}));
    EXPECT_EQ(g.host.engine.scene().sequenceCount(), 0u);
}

// The ball starts 2 above the circle's centre and touches the trigger when 0.9 is left between the
// centres, the sum of both radii. Only the ball's tag varies.
std::string dropScene(const std::string& tag) {
    return R"({"name": "Circle", "position": [0, -2], "components": [
        {"type": "CircleCollider", "radius": 0.6, "isTrigger": true},
        {"type": "CircleThatDrop", "cameraShake": "#cam", "collisionVFX": "Effects/Pickup", "collisonSFX": "death"}]},
      {"name": "Ball", "tag": ")" + tag + R"(", "position": [0, 0], "components": [
        {"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.3}]})";
}

TEST(CircleThatDrop, ADraggedPieceLandingInItIsHeardSeenAndFelt) {
    for (const std::string tag : {"Draggable", "Untagged", "Player"}) {
        MovingGame g(dropScene(tag));
        bool moved = false;
        for (int i = 0; i < 60; ++i) {
            g.frames(1);
            // Remembers any movement, because the shake is short and the camera may be at rest
            // again when the loop ends.
            moved = moved || g.find("Main Camera")->transform().localPosition() != Vec3{0, 0, -10};
        }
        const bool hit = tag == "Draggable";
        EXPECT_EQ(g.sounds("death"), hit ? 1 : 0) << tag;
        if (hit) {
            EXPECT_EQ(g.host.audio->record().back().volume, 1.0f);
        }
        EXPECT_EQ(moved, hit) << tag;
    }
}

TEST(CircleThatDrop, SpawnsTheEffectAtTheCircle) {
    MovingGame g(dropScene("Draggable"));
    SceneObject* effect = nullptr;
    for (int i = 0; i < 60 && !effect; ++i) {
        g.frames(1);
        // The effect is found by elimination: whatever live object is none of the three that the
        // scene began with. The outer loop stops in the frame it appears, before it can run its
        // course and vanish.
        for (const auto& o : g.host.engine.scene().objects())
            if (!o->destroyed() && o->name() != "Circle" && o->name() != "Ball" && o->name() != "Main Camera")
                effect = o.get();
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform().position().y, -2, 1e-4);
    EXPECT_EQ(effect->transform().rotation(), 0);
}

// The rocks hang as kinematic bodies at height 4, from x 4 on in steps of 2, so they do not touch
// one another. With 0 bodies the releasing component has nothing to find.
std::string fallScene(float walkerX, int bodies = 1) {
    std::string s = R"({"id": "marker", "name": "Marker", "position": [2, 0]},
      {"id": "walker", "name": "Walker", "position": [)" + num(walkerX) + R"(, 0]},
      {"name": "Release", "components": [{"type": "MadeDynamic", "playerPos": "#walker", "dynamicPos1": "#marker"}]})";
    for (int i = 0; i < bodies; ++i)
        s += R"(, {"name": "Rock)" + std::to_string(i) + R"(", "position": [)" + std::to_string(4 + 2 * i) +
             R"(, 4], "components": [{"type": "RigidBody", "bodyType": "kinematic"},
                                     {"type": "BoxCollider", "size": [1, 1]}, {"type": "FallenObjects"}]})";
    return s;
}

struct ReleaseCase {
    float walkerX;  // the marker is at 2
    bool falls;
};

class ReleaseAtMarker : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseAtMarker, TheWalkerAtOrPastTheMarkerLetsTheBodyFall) {
    MovingGame g(fallScene(GetParam().walkerX));
    g.frames(30);
    const bool falls = GetParam().falls;
    EXPECT_EQ(g.get<RigidBody>("Rock0").isKinematic(), !falls);
    // Kinematic off is not enough: the rock must really have dropped by more than half a unit from
    // 4.
    EXPECT_EQ(g.find("Rock0")->transform().position().y < 3.5f, falls);
    // The component keeps the x of marker and walker that it last compared.
    EXPECT_EQ(g.get<MadeDynamic>("Release").dynamicPos1X, 2);
    EXPECT_EQ(g.get<MadeDynamic>("Release").playerPosX, GetParam().walkerX);
}

INSTANTIATE_TEST_SUITE_P(Table, ReleaseAtMarker,
                         ::testing::Values(ReleaseCase{2, true}, ReleaseCase{1.999f, false},
                                           ReleaseCase{5, true}, ReleaseCase{-3, false}));

// The walker stands past the marker in all 30 frames, so the release must not work its way on to
// the second and third rock.
TEST(MadeDynamic, ReleasesOnlyTheFirstFallingObjectOfTheScene) {
    MovingGame g(fallScene(3, 3));
    g.frames(30);
    EXPECT_FALSE(g.get<RigidBody>("Rock0").isKinematic());
    EXPECT_TRUE(g.get<RigidBody>("Rock1").isKinematic());
    EXPECT_TRUE(g.get<RigidBody>("Rock2").isKinematic());
}

TEST(MadeDynamic, WithoutAFallingObjectDoesNothingAndWarnsOnce) {
    MovingGame g(fallScene(3, 0));
    g.frames(30);
    // The condition to release holds in every frame, yet the warning must not be repeated each
    // time.
    EXPECT_EQ(g.warnings(), 1) << g.logText();
}

TEST(MadeDynamic, GoesQuietWhenTheWalkerIsGone) {
    MovingGame g(fallScene(0));
    g.frames(2);
    // The walker is short of the marker when it goes, so nothing has been released yet. Its loss
    // must neither count as an arrival nor fill the log.
    g.host.engine.scene().destroy(*g.find("Walker"));
    g.frames(30);
    EXPECT_TRUE(g.get<RigidBody>("Rock0").isKinematic());
    EXPECT_EQ(g.warnings(), 0);
}

struct Impact {
    Vec2 relativeVelocity;
    bool breaks;
};

class BreakingSpeed : public ::testing::TestWithParam<Impact> {};

TEST_P(BreakingSpeed, OnlyFasterThan35Breaks) {
    MovingGame g(R"({"name": "Vase", "components": [{"type": "BoxCollider"}, {"type": "HitVelDetection"}]})");
    // The collision is built by hand and passed straight to the handler, which gives exact speeds
    // that a simulated fall could not.
    Collision hit;
    hit.relativeVelocity = GetParam().relativeVelocity;
    g.get<HitVelDetection>("Vase").onCollisionEnter(hit);
    g.frames(1);
    EXPECT_EQ(g.countNamed("Vase"), GetParam().breaks ? 0 : 1);
}

// It is the length of the velocity that counts: (21, 28) is exactly 35 long and does not break,
// while (-30, 20) is about 36.06 and does, though neither part alone exceeds 35.
INSTANTIATE_TEST_SUITE_P(Table, BreakingSpeed,
                         ::testing::Values(Impact{{0, -35}, false}, Impact{{21, 28}, false},
                                           Impact{{0, -35.01f}, true}, Impact{{-30, 20}, true},
                                           Impact{{0, 0}, false}));

TEST(HitVelDetection, AHardFallOntoTheGroundBreaksASoftOneDoesNot) {
    for (float speed : {10.0f, 45.0f}) {
        // The vase's lower edge is 1.25 above the ground's top, so it lands at little more than
        // its starting speed: well below 35 from 10, well above from 45.
        MovingGame g(R"({"name": "Ground", "layer": "Ground", "position": [0, -4],
                        "components": [{"type": "BoxCollider", "size": [20, 1]}]},
                       {"name": "Vase", "position": [0, -2], "components": [
                         {"type": "RigidBody", "velocity": [0, )" + num(-speed) + R"(]},
                         {"type": "BoxCollider", "size": [0.5, 0.5]}, {"type": "HitVelDetection"}]})");
        g.frames(60);
        EXPECT_EQ(g.countNamed("Vase"), speed > 35 ? 0 : 1) << speed;
    }
}

// The falling circle's shake: 0.15 s (nine frames at 60 a second, the first in the frame of
// the contact) of offsets up to 0.4 up and right, and one of them past three quarters of it.
TEST(CircleThatDrop, ShakesTheCameraForAFewFramesByUpToFourTenths) {
    MovingGame g(dropScene("Draggable"));
    int shaken = 0, streak = 0;
    float most = 0;
    for (int i = 0; i < 90; ++i) {
        g.frames(1);
        const Vec3 p = g.find("Main Camera")->transform().localPosition();
        // Rest before the contact is skipped, while rest after some shaken frames ends the count,
        // so only one unbroken shake is measured.
        if (p == Vec3{0, 0, -10}) {
            if (streak) break;
            continue;
        }
        ++streak;
        ++shaken;
        EXPECT_LE(p.x, 0.4f + 1e-6f);
        EXPECT_LE(p.y, 0.4f + 1e-6f);
        // Takes the largest offset over both axes and all shaken frames.
        most = std::max({most, p.x, p.y});
    }
    EXPECT_EQ(shaken, 9);
    EXPECT_GT(most, 0.3f) << "offsets reach towards the magnitude";
}

}  // namespace
