#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "scene/scene.h"

using namespace sw;
using namespace physics_test;

namespace {

using Names = std::vector<std::string>;

// A piece copied again and again onto one place: triggers whose objects hear no trigger call.
void crowd(PhysicsFixture& f, int copies, std::optional<BodyType> body, bool spinning) {
    struct Spin : Component {
        void update() override { transform().setLocalRotation(transform().localRotation() + 3); }
    };
    for (int i = 0; i < copies; ++i) {
        SceneObject& o = f.box("Copy", {0, 0}, {1, 1}, body);
        o.getComponent<BoxCollider>()->setTrigger(true);
        if (spinning) o.addComponent<Spin>();
    }
}

// Pairs in which neither side hears a trigger call are not followed, yet whoever listens
// still hears each copy it enters, once, however the copies lie and move.
TEST(TriggerCrowd, AListenerHearsEachCopyOnceWhileTheCopiesIgnoreEachOther) {
    struct Case {
        const char* name;
        std::optional<BodyType> copies;
        bool spinning;
    } cases[] = {
        {"bodiless copies lying still", std::nullopt, false},
        {"bodiless copies spinning", std::nullopt, true},
        {"kinematic copies spinning", BodyType::Kinematic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f({0, 0});
        crowd(f, 300, c.copies, c.spinning);
        SceneObject& walker = f.box("Walker", {-4, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
        Recorder& heard = walker.addComponent<Recorder>();
        f.steps(3);
        EXPECT_TRUE(heard.triggers.empty());
        walker.transform().setPosition({0, 0, 0});
        f.steps(5);
        EXPECT_EQ(heard.triggers, Names(300, "Copy"));
        walker.transform().setPosition({-4, 0, 0});
        f.steps(2);
        walker.transform().setPosition({0, 0, 0});
        f.steps(2);
        EXPECT_EQ(heard.triggers.size(), 600u) << "leaving and coming back is a second entry of each";
    }
}

// A trigger that starts to listen inside an overlap hears the next entry, not the one it was
// already in; the other copies are still not followed.
TEST(TriggerCrowd, AListenerAddedInsideAnOverlapHearsTheNextEntry) {
    PhysicsFixture f({0, 0});
    crowd(f, 50, std::nullopt, false);
    SceneObject& visitor = f.box("Visitor", {0, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
    f.steps(3);
    Recorder& late = f.scene().objects().front()->addComponent<Recorder>();
    f.steps(3);
    EXPECT_TRUE(late.triggers.empty());
    visitor.transform().setPosition({-4, 0, 0});
    f.steps(2);
    visitor.transform().setPosition({0, 0, 0});
    f.steps(2);
    EXPECT_EQ(late.triggers, Names{"Visitor"}) << "the other copies lie still: no entry of theirs";
}

}  // namespace
