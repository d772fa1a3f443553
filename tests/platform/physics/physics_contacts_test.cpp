/*
 * Checks which contacts and overlaps are reported to components, to whom and how often, and what
 * may be done from inside such a report. Most tests place boxes or circles, attach a Recorder to
 * the objects that should listen, advance the fixture by a known number of steps and compare the
 * recorded names. Zero gravity is used where a body must stay put or keep its speed, normal
 * gravity where something has to land. The Recorder's lists only grow, so a comparison with a
 * whole list also shows a report that came twice.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "scene/scene.h"

using namespace sw;
using namespace physics_test;

namespace {

using Names = std::vector<std::string>;

// Builds a 1 by 1 box on the default layer that records what it hears. Without a body type the
// object gets a collider alone, so callers must not ask it for a RigidBody.
SceneObject& withBody(PhysicsFixture& f, const std::string& name, Vec2 where, std::optional<BodyType> body,
                      bool trigger) {
    SceneObject& o = f.box(name, where, {1, 1}, body);
    o.getComponent<BoxCollider>()->setTrigger(trigger);
    o.addComponent<Recorder>();
    return o;
}

// Box2D by itself reports only awake dynamic bodies entering a sensor; every other pairing
// must be found as well, exactly once.
TEST(PhysicsTriggers, AnEntryIsReportedOnceToBothSidesWhateverTheBodies) {
    // The way in which the two are brought together. Flying sets a velocity, teleporting writes
    // the transform, and movePosition asks the body itself to go there.
    enum class Move { visitorFlies, visitorMovesTo, visitorTeleports, triggerTeleports, triggerFlies };
    struct Case {
        const char* name;
        std::optional<BodyType> trigger, visitor;
        // Sleeping visitors get 40 steps, or 0.8 s, to come to rest before the move. This is more
        // than Box2D's default half second.
        bool visitorAsleep;
        Move move;
    } cases[] = {
        {"dynamic body flies into a bodiless trigger", std::nullopt, BodyType::Dynamic, false, Move::visitorFlies},
        {"kinematic body flies into a bodiless trigger", std::nullopt, BodyType::Kinematic, false, Move::visitorFlies},
        {"kinematic body is moved into a bodiless trigger", std::nullopt, BodyType::Kinematic, false,
         Move::visitorMovesTo},
        {"sleeping dynamic body is teleported into a bodiless trigger", std::nullopt, BodyType::Dynamic, true,
         Move::visitorTeleports},
        {"bodiless trigger is moved onto a sleeping dynamic body", std::nullopt, BodyType::Dynamic, true,
         Move::triggerTeleports},
        {"bodiless trigger is moved onto a bodiless collider", std::nullopt, std::nullopt, false,
         Move::triggerTeleports},
        {"kinematic trigger flies into a static body", BodyType::Kinematic, BodyType::Static, false, Move::triggerFlies},
        {"dynamic trigger flies into a sleeping dynamic body", BodyType::Dynamic, BodyType::Dynamic, true,
         Move::triggerFlies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f({0, 0});
        SceneObject& trigger = withBody(f, "Trigger", {0, 0}, c.trigger, true);
        // With centres 4 apart and boxes 1 wide, 3 units of space lie between them, so nothing
        // overlaps before the move.
        SceneObject& visitor = withBody(f, "Visitor", {-4, 0}, c.visitor, false);
        f.steps(c.visitorAsleep ? 40 : 1);
        // Only these cases are sure to have a body to ask; one of the others has a visitor without
        // any.
        if (c.visitorAsleep) {
            ASSERT_FALSE(visitor.getComponent<RigidBody>()->isAwake());
        }
        ASSERT_TRUE(trigger.getComponent<Recorder>()->triggers.empty());

        switch (c.move) {
            case Move::visitorFlies: visitor.getComponent<RigidBody>()->setVelocity({5, 0}); break;
            // The jumps end with the centres 0.2 apart, well inside the overlap that begins below
            // 1. The trigger's jump to -3.8 gives the same distance from -4.
            case Move::visitorMovesTo: visitor.getComponent<RigidBody>()->movePosition({0.2f, 0}); break;
            case Move::visitorTeleports: visitor.transform().setPosition({0.2f, 0, 0}); break;
            case Move::triggerTeleports: trigger.transform().setPosition({-3.8f, 0, 0}); break;
            case Move::triggerFlies: trigger.getComponent<RigidBody>()->setVelocity({-5, 0}); break;
        }
        // 60 steps at 5 units a second cover 6 units: a flying box enters, crosses and leaves the
        // other one, and still only one entry may be heard.
        f.steps(60);
        // Comparing the whole list checks the name and the count together.
        EXPECT_EQ(trigger.getComponent<Recorder>()->triggers, Names{"Visitor"});
        EXPECT_EQ(visitor.getComponent<Recorder>()->triggers, Names{"Trigger"});
        // An overlap with a trigger must not also arrive as a collision on either side.
        EXPECT_TRUE(trigger.getComponent<Recorder>()->collisions.empty());
        EXPECT_TRUE(visitor.getComponent<Recorder>()->collisions.empty());
    }
}

TEST(PhysicsTriggers, LeavingAndEnteringAgainIsASecondEntry) {
    PhysicsFixture f({0, 0});
    SceneObject& trigger = withBody(f, "Exit", {0, 0}, std::nullopt, true);
    SceneObject& walker = withBody(f, "Walker", {-3, 0}, BodyType::Kinematic, false);
    // A reference to the live list, so that each later check sees what has been added since.
    const auto& heard = trigger.getComponent<Recorder>()->triggers;
    f.steps(1);
    walker.transform().setPosition({0.3f, 0, 0});
    f.steps(10);
    EXPECT_EQ(heard.size(), 1u);  // staying inside is no new entry
    walker.transform().setPosition({-3, 0, 0});
    // A step has to run while the walker is outside. Without it the two moves would cancel out
    // before the physics looked, and there would be no second entry to expect.
    f.steps(1);
    EXPECT_EQ(heard.size(), 1u);
    walker.transform().setPosition({0.3f, 0, 0});
    f.steps(1);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(heard, (Names{"Walker", "Walker"}));
}

// Triggers are tested again only when something near them moved: a trigger that does not move
// at all still hears what code moves onto it, however the other side rests.
TEST(PhysicsTriggers, AnOverlapStartedOnlyByTheOtherSideIsAnEntry) {
    struct Case {
        const char* name;
        std::optional<BodyType> trigger, other;
    } cases[] = {
        {"sleeping dynamic body moved onto a bodiless trigger", std::nullopt, BodyType::Dynamic},
        {"sleeping dynamic body moved onto a sleeping dynamic trigger", BodyType::Dynamic, BodyType::Dynamic},
        {"bodiless collider moved onto a sleeping dynamic trigger", BodyType::Dynamic, std::nullopt},
        {"static body moved onto a bodiless trigger", std::nullopt, BodyType::Static},
        {"sleeping kinematic body moved onto a static trigger", BodyType::Static, BodyType::Kinematic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f({0, 0});
        SceneObject& trigger = withBody(f, "Trigger", {0, 0}, c.trigger, true);
        SceneObject& other = withBody(f, "Other", {-4, 0}, c.other, false);
        f.steps(40);
        // Both sides must be asleep, or the overlap might be found merely because one of them was
        // awake. Bodiless objects and static bodies are passed over.
        for (SceneObject* o : {&trigger, &other})
            if (RigidBody* body = o->getComponent<RigidBody>(); body && body->bodyType() != BodyType::Static) {
                ASSERT_FALSE(body->isAwake());
            }
        other.transform().setPosition({0.3f, 0, 0});
        // A single step has to be enough; the entry may not wait for a later one.
        f.steps(1);
        EXPECT_EQ(trigger.getComponent<Recorder>()->triggers, Names{"Other"});
        EXPECT_EQ(other.getComponent<Recorder>()->triggers, Names{"Trigger"});
        f.steps(30);  // resting inside is no new entry
        EXPECT_EQ(trigger.getComponent<Recorder>()->triggers.size(), 1u);
    }
}

TEST(PhysicsTriggers, AfterLongStillnessAMoveInOrOutIsStillSeen) {
    PhysicsFixture f({0, 0});
    SceneObject& trigger = withBody(f, "Exit", {0, 0}, std::nullopt, true);
    SceneObject& crate = withBody(f, "Crate", {-3, 0}, BodyType::Dynamic, false);
    // A third body far from the trigger, which must not turn up in the list at any point.
    withBody(f, "Bystander", {6, 0}, BodyType::Dynamic, false);
    const auto& heard = trigger.getComponent<Recorder>()->triggers;
    // Six seconds with nothing moving, repeated after each move below, so that every change meets
    // a world that has long been at rest.
    f.steps(300);
    EXPECT_TRUE(heard.empty());
    crate.transform().setPosition({0.3f, 0, 0});
    f.steps(300);
    EXPECT_EQ(heard, Names{"Crate"});
    crate.transform().setPosition({-3, 0, 0});
    // The way out is reported to no one here. It shows only in the next move inwards counting as a
    // new entry.
    f.steps(300);
    crate.transform().setPosition({0.3f, 0, 0});
    f.steps(1);
    EXPECT_EQ(heard, (Names{"Crate", "Crate"}));
}

TEST(PhysicsTriggers, ADisabledOrInactiveTriggerHearsNothingAndEntersAgainWhenBack) {
    PhysicsFixture f({0, 0});
    SceneObject& trigger = withBody(f, "Arrow", {0, 0}, std::nullopt, true);
    withBody(f, "Walker", {0.2f, 0}, BodyType::Dynamic, false);
    const auto& heard = trigger.getComponent<Recorder>()->triggers;
    // The trigger is disabled before the first step, since the walker already overlaps it from the
    // start and would be heard at once.
    trigger.getComponent<BoxCollider>()->setEnabled(false);
    f.steps(5);
    EXPECT_TRUE(heard.empty());
    trigger.getComponent<BoxCollider>()->setEnabled(true);
    // Nothing moves here: the overlap that is already there when the trigger comes back counts as
    // an entry.
    f.steps(1);
    EXPECT_EQ(heard.size(), 1u);
    trigger.setActive(false);
    // This step lets the physics see the trigger gone, so that the same overlap is new again
    // afterwards.
    f.steps(1);
    trigger.setActive(true);
    f.steps(1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(PhysicsLayers, IgnoredLayerPairsNeitherCollideNorTrigger) {
    auto collides = everythingCollides();
    // Both masks lose the bit of the other layer, so the pair is ignored whichever side is looked
    // at first.
    collides[kPlayer] &= ~(1u << kHazards);
    collides[kHazards] &= ~(1u << kPlayer);
    PhysicsFixture f({0, -9.81f}, collides);
    SceneObject& floor = f.box("Floor", {0, 0}, {10, 1}, std::nullopt, kHazards);
    SceneObject& zone = f.box("Zone", {0, -3}, {10, 1}, std::nullopt, kHazards);
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneHeard = zone.addComponent<Recorder>();
    SceneObject& walker = f.box("Walker", {0, 1.5f}, {1, 1}, BodyType::Dynamic, kPlayer);
    SceneObject& piece = f.box("Piece", {3, 1.5f}, {1, 1}, BodyType::Dynamic, kPieces);
    // 70 steps are 1.4 s. In free fall the walker drops about 9.6 units, from 1.5 to about -8,
    // past the floor at 0 and the zone at -3. The piece needs only half a unit to land.
    f.steps(70);
    EXPECT_NEAR(at(piece).y, 1.0f, 0.02f);  // lands on the floor
    EXPECT_LT(at(walker).y, -4.0f);         // falls through floor and zone
    EXPECT_TRUE(zoneHeard.triggers.empty());
    EXPECT_FALSE(f.world.layersCollide(kPlayer, kHazards));

    // A layer changed at run time counts from the next step.
    walker.transform().setPosition({0, 1.5f, 0});
    // The fall has built up almost 14 units a second. It is cleared so that the walker drops onto
    // the floor from rest.
    walker.getComponent<RigidBody>()->setVelocity({0, 0});
    walker.setLayer(kPieces);
    f.steps(50);
    EXPECT_NEAR(at(walker).y, 1.0f, 0.02f);
    (void)floor;
}

// Zero gravity: the bodies keep the velocities they were given until they meet.
TEST(PhysicsCollisions, TheRelativeVelocityIsTakenBeforeTheImpact) {
    struct Case {
        const char* name;
        float velocityA, velocityB;
        // Without a body, B is a collider that cannot move and plays the wall.
        std::optional<BodyType> bodyB;
        float closingSpeed;
    } cases[] = {
        {"head-on", 3, -2, BodyType::Dynamic, 5},
        {"into one at rest", 4, 0, BodyType::Dynamic, 4},
        {"into a wall exactly at a threshold of 5", 5, 0, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f({0, 0});
        SceneObject& a = f.object("A", {-2, 0});
        a.addComponent<RigidBody>().setVelocity({c.velocityA, 0});
        a.addComponent<CircleCollider>();
        SceneObject& b = f.object("B", {2, 0});
        if (c.bodyB) b.addComponent<RigidBody>().setVelocity({c.velocityB, 0});
        b.addComponent<CircleCollider>();
        auto& heardA = a.addComponent<Recorder>();
        auto& heardB = b.addComponent<Recorder>();
        f.steps(100);
        // Exactly one report each, so the first entry read below is the impact itself.
        ASSERT_EQ(heardA.collisions.size(), 1u);
        ASSERT_EQ(heardB.collisions.size(), 1u);
        const Collision& ca = heardA.collisions[0];
        const Collision& cb = heardB.collisions[0];
        EXPECT_EQ(ca.other, &b);
        EXPECT_EQ(ca.collider, b.getComponent<CircleCollider>());
        EXPECT_EQ(cb.other, &a);
        // Each side is told the other's velocity minus its own. Head-on, A hears -2 - 3 = -5 and B
        // hears 3 - (-2) = 5.
        EXPECT_FLOAT_EQ(ca.relativeVelocity.x, c.velocityB - c.velocityA);
        EXPECT_FLOAT_EQ(cb.relativeVelocity.x, c.velocityA - c.velocityB);
        EXPECT_FLOAT_EQ(ca.relativeVelocity.length(), c.closingSpeed);
        // EXPECT_FLOAT_EQ also accepts a value a few rounding steps too small, which would fail a
        // comparison with "at least 5". So the speed may not fall short at all.
        EXPECT_GE(ca.relativeVelocity.length(), c.closingSpeed);  // as a game compares it
        EXPECT_NEAR(ca.point.y, 0.0f, 1e-4f);
        // Both reports carry the same contact point, equal to the last bit and not mirrored for
        // the other side.
        EXPECT_EQ(ca.point, cb.point);
    }
}

// Stopped where it touched the ground, and going nowhere.
void expectHeldStill(PhysicsFixture& f, bool kinematic) {
    // The box must still be in the scene, and findByName has to return it even when it has been
    // deactivated.
    SceneObject& box = *f.scene().findByName("Box");
    const float y = at(box).y;
    // Touching the ground at 0.5 puts the centre at 1. The box arrives at about 4.4 units a
    // second, nearly 0.09 per step, so it may stop that far off, hence the wide tolerance.
    EXPECT_NEAR(y, 1.0f, 0.1f);
    f.steps(30);
    // Exact equality is meant: a held body may not creep at all.
    EXPECT_EQ(at(box).y, y);
    EXPECT_EQ(box.getComponent<RigidBody>()->isKinematic(), kinematic);
}

// Game code reacts to contacts by changing the world; none of it may reach Box2D mid-step.
TEST(PhysicsCollisions, AContactCallMayDestroySpawnOrChangeBodies) {
    struct Case {
        const char* name;
        // Run by the Recorder from inside the contact call, on the box that has just landed.
        std::function<void(Recorder&)> act;
        // Looks at the world after all 100 steps. A box grown to a height of 2 must by then rest
        // with its centre at 0.5 + 1 = 1.5, and one without a collider must have fallen through.
        std::function<void(PhysicsFixture&)> check;
    } cases[] = {
        {"destroy its own object", [](Recorder& r) { r.scene().destroy(r.object()); },
         [](PhysicsFixture& f) {
             EXPECT_EQ(f.scene().findByName("Box"), nullptr);
             // The name being gone is not enough: the shape must have left the physics world too.
             EXPECT_EQ(f.world.overlapPoint({0, 1}), nullptr);
         }},
        {"spawn a falling box",
         [](Recorder& r) {
             // The call may come more than once, and only the first may spawn.
             if (r.scene().findByName("Spawned")) return;
             SceneObject& o = r.scene().createObject("Spawned");
             o.transform().setPosition({5, 5, 0});
             o.addComponent<RigidBody>();
             o.addComponent<BoxCollider>();
         },
         [](PhysicsFixture& f) {
             ASSERT_NE(f.scene().findByName("Spawned"), nullptr);
             EXPECT_NEAR(at(*f.scene().findByName("Spawned")).y, 1.0f, 0.02f);
         }},
        {"turn itself kinematic", [](Recorder& r) { r.object().getComponent<RigidBody>()->setKinematic(true); },
         [](PhysicsFixture& f) { expectHeldStill(f, true); }},
        {"grow its shape", [](Recorder& r) { r.object().getComponent<BoxCollider>()->setSize({2, 2}); },
         [](PhysicsFixture& f) { EXPECT_NEAR(at(*f.scene().findByName("Box")).y, 1.5f, 0.03f); }},
        {"disable its collider", [](Recorder& r) { r.object().getComponent<BoxCollider>()->setEnabled(false); },
         [](PhysicsFixture& f) { EXPECT_LT(at(*f.scene().findByName("Box")).y, 0.0f); }},
        {"deactivate its object", [](Recorder& r) { r.object().setActive(false); },
         [](PhysicsFixture& f) { expectHeldStill(f, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.ground(0.5f);
        SceneObject& box = f.box("Box", {0, 2}, {1, 1}, BodyType::Dynamic);
        // The action is set before the first step, so it is in place when the box lands after
        // about 0.45 s.
        box.addComponent<Recorder>().then = c.act;
        f.steps(100);
        c.check(f);
    }
}

// The hazard's own reaction causes its second report: the walker is destroyed and a new trigger
// appears in the same place, which the hazard then hears as well. The list must hold both names in
// that order.
TEST(PhysicsTriggers, ATriggerCallMayDestroyTheVisitorAndSpawnAnother) {
    PhysicsFixture f;
    SceneObject& hazard = f.box("Hazard", {0, 0}, {4, 1}, std::nullopt);
    hazard.getComponent<BoxCollider>()->setTrigger(true);
    hazard.addComponent<Recorder>().then = [](Recorder& r) {
        SceneObject* walker = r.scene().findByName("Walker");
        // The second call comes from the stain, when the walker is already gone. Without this
        // return the null pointer would be used below.
        if (!walker) return;
        r.scene().destroy(*walker);
        SceneObject& stain = r.scene().createObject("Stain");
        // The stain is given no position, so it appears at the origin, on top of the hazard. That
        // two triggers report each other is what yields the second name.
        stain.addComponent<BoxCollider>().setTrigger(true);
    };
    f.box("Walker", {0, 2}, {1, 1}, BodyType::Dynamic);
    f.steps(60);
    EXPECT_EQ(f.scene().findByName("Walker"), nullptr);
    ASSERT_NE(f.scene().findByName("Stain"), nullptr);
    EXPECT_TRUE(f.scene().findByName("Stain")->getComponent<BoxCollider>()->inWorld());
    EXPECT_EQ(hazard.getComponent<Recorder>()->triggers, (Names{"Walker", "Stain"}));
}

TEST(PhysicsCollisions, AChildColliderIsAShapeOfItsParentsBodyAndBothObjectsHearIt) {
    PhysicsFixture f;
    f.ground(0.5f);
    SceneObject& walker = f.object("Walker", {0, 3});
    // The walker has a body but no collider; the contact comes through the box of its child.
    auto& body = walker.addComponent<RigidBody>();
    auto& walkerHeard = walker.addComponent<Recorder>();
    SceneObject& feet = f.scene().createObject("Feet", &walker);
    feet.transform().setLocalPosition({0, -1, 0});
    auto& feetBox = feet.addComponent<BoxCollider>();
    auto& feetHeard = feet.addComponent<Recorder>();
    f.steps(100);
    EXPECT_EQ(feetBox.attachedRigidBody(), &body);
    EXPECT_NEAR(at(walker).y, 2.0f, 0.02f);  // the feet reach down to the ground
    // The feet rest half a unit above the ground's top at 0.5, at y = 1, and the walker stands one
    // unit above them at y = 2.
    EXPECT_NEAR(at(feet).y, 1.0f, 0.02f);
    EXPECT_EQ(walkerHeard.collidedWith, Names{"Ground"});
    EXPECT_EQ(feetHeard.collidedWith, Names{"Ground"});

    // The feet are now moved into the ground, to y = 0. The solver has to push the whole body up
    // by one unit, which the 50 steps leave time for.
    feet.transform().setLocalPosition({0, -2, 0});  // longer legs
    f.steps(50);
    EXPECT_NEAR(at(walker).y, 3.0f, 0.03f);
}

}  // namespace

namespace {

// Before the first contact nothing is known of which components hear contacts; after it,
// a listener added later, or one on the other side only, must still be told.
TEST(PhysicsCollisions, AListenerAddedAfterUnheardContactsHearsTheNextOne) {
    PhysicsFixture f({0, -9.81f});
    f.ground();
    SceneObject& first = f.box("First", {0, 2}, {1, 1}, BodyType::Dynamic);
    f.steps(80);  // lands with no one listening, then rests
    SceneObject& second = f.box("Second", {0, 5}, {1, 1}, BodyType::Dynamic);
    Recorder& late = first.addComponent<Recorder>();
    f.steps(80);  // the second lands on the first
    // Only the new contact may be listed. First has been resting on the ground since before the
    // listener came, and that is not reported afterwards.
    EXPECT_EQ(late.collidedWith, (Names{"Second"}));

    SceneObject& third = f.box("Third", {3, 2}, {1, 1}, BodyType::Dynamic);
    f.steps(80);  // only the ground, which hears nothing, is touched
    // This time the listener is on the bodiless side, which has been touched before without anyone
    // listening.
    Recorder& onGround = f.scene().find("Ground")->addComponent<Recorder>();
    // Lifting the third box ends its contact with the ground, so that it can land a second time.
    third.transform().setPosition({3, 2, 0});
    f.steps(80);
    EXPECT_EQ(onGround.collidedWith, (Names{"Third"}));
    (void)second;
}

}  // namespace
