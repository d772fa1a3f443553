/*
 * Checks which collider shapes are accepted, from scene files, from code and through the object's
 * scale, and what is reported when one is not. Scene text goes through the loader, which refuses a
 * bad value with a message and adds no objects. Shapes spoiled later by scale are instead left out
 * of the world with a log entry and come back once they are valid. The last test sends extreme
 * positions and speeds through code and checks that the world limits them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "physics/shape_check.h"
#include "physics_fixture.h"

using namespace sw;
using namespace physics_test;

namespace {

// Wraps one component in a scene with a single object; its id, thing, is the name the error
// messages are expected to give.
std::string sceneWith(const std::string& component) {
    return R"({"name": "Level", "objects": [{"id": "thing", "components": [)" + component + "]}]}";
}

// Box2D would abort on each of these; the loader must say what is wrong, and where.
TEST(PhysicsShapes, ABadShapeInASceneFileIsALoadErrorNamingFileObjectAndField) {
    struct Case {
        const char* component;
        const char* field;
        // Only a part of the message is compared, so its wording may change around that part. The
        // polygon rows stand on both sides of the limits, with 2 points and with 9 where 3 to 8
        // are allowed.
        const char* problem;
    } cases[] = {
        {R"({"type": "BoxCollider", "size": [0, 1]})", "BoxCollider.size", "at least 0.005"},
        {R"({"type": "BoxCollider", "size": [2, -1]})", "BoxCollider.size", "at least 0.005"},
        {R"({"type": "BoxCollider", "size": [0.001, 1]})", "BoxCollider.size", "at least 0.005"},
        {R"({"type": "CircleCollider", "radius": 0})", "CircleCollider.radius", "at least 0.005"},
        {R"({"type": "CircleCollider", "radius": -0.5})", "CircleCollider.radius", "at least 0.005"},
        {R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0]]})", "PolygonCollider.points", "3 to 8 points"},
        {R"({"type": "PolygonCollider", "points": [[1,0],[0.77,0.64],[0.17,0.98],[-0.5,0.87],[-0.94,0.34],
             [-0.94,-0.34],[-0.5,-0.87],[0.17,-0.98],[0.77,-0.64]]})",
         "PolygonCollider.points", "3 to 8 points"},
        {R"({"type": "PolygonCollider", "points": [[0, 0], [2, 0], [1, 0.5], [2, 2], [0, 2]]})",
         "PolygonCollider.points", "not convex"},
        {R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0], [2, 0]]})", "PolygonCollider.points", "no area"},
        {R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0], [1, 0.002], [0, 1]]})", "PolygonCollider.points",
         "closer than 0.005"},
        // A five-pointed star: every turn bends the same way, yet it crosses itself.
        {R"({"type": "PolygonCollider", "points": [[1, 0], [-0.809, 0.588], [0.309, -0.951], [0.309, 0.951],
             [-0.809, -0.588]]})",
         "PolygonCollider.points", "not convex"},
        {R"({"type": "EdgeCollider", "points": [[0, 0]]})", "EdgeCollider.points", "at least 2 points"},
        {R"({"type": "EdgeCollider", "points": [[0, 0], [1, 0], [1.004, 0], [2, 1]]})", "EdgeCollider.points",
         "closer than 0.005"},
        {R"({"type": "RigidBody", "mass": 0})", "RigidBody.mass", "above 0"},
        {R"({"type": "BoxCollider", "material": {"friction": 0.2, "bounce": 1}})", "BoxCollider.material",
         "no 'bounce'"},
        {R"({"type": "HingeJoint", "lowerAngle": 30, "upperAngle": -30})", "HingeJoint.upperAngle", "below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        PhysicsFixture f;
        const auto errors = f.load(sceneWith(c.component), "assets/scenes/level.json");
        ASSERT_EQ(errors.size(), 1u);
        // Finding the prefix at position 0 means that the message starts with the file, object and
        // field, in that order.
        EXPECT_EQ(errors[0].rfind(std::string("assets/scenes/level.json: object 'thing': field '") + c.field + "': ", 0), 0u)
            << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // One bad field keeps the whole scene out, so no half-built object is left behind.
        EXPECT_TRUE(f.scene().objects().empty());
    }
}

TEST(PhysicsShapes, AMalformedValueIsReportedOnceNotAlsoAsABadShape) {
    PhysicsFixture f;
    const auto errors = f.load(sceneWith(R"({"type": "BoxCollider", "size": "big"})"));
    // The size could not be read, so there is no shape to judge and a second message about it
    // would mislead.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected [x, y]"), std::string::npos);
}

TEST(PhysicsShapes, GoodShapesFromAFileCollide) {
    PhysicsFixture f;
    // Compared with an empty list rather than by its size, so a failure prints the messages.
    ASSERT_EQ(f.load(R"({"name": "Level", "objects": [
        {"id": "slope", "components": [{"type": "EdgeCollider", "points": [[-5, 0], [0, -1], [50, -1]]}]},
        {"id": "wedge", "name": "Wedge", "position": [8, 0], "components": [
            {"type": "PolygonCollider", "points": [[0, 0], [2, 0], [0, 2]], "isTrigger": true}]},
        {"id": "ball", "name": "Ball", "position": [-3, 3], "components": [
            {"type": "RigidBody", "mass": 2, "velocity": [1, 0]},
            {"type": "CircleCollider", "radius": 0.25, "material": {"friction": 0.1, "bounciness": 0}}]}]})"),
              std::vector<std::string>{});
    f.steps(1);
    // The wedge's slanted side runs where local x + y = 2. This point has a sum of 1 and is
    // inside; the next has a sum of 3 and is outside, though still within the wedge's bounding
    // box.
    EXPECT_EQ(f.world.overlapPoint({8.5f, 0.5f}), f.scene().find("Wedge")->getComponent<PolygonCollider>());
    EXPECT_EQ(f.world.overlapPoint({9.5f, 1.5f}), nullptr);  // outside the slanted side
    f.steps(150);
    SceneObject& ball = *f.scene().find("Ball");
    EXPECT_GT(at(ball).x, 0.0f);           // rolled down the slope
    // The flat part is at -1, and the radius of 0.25 puts the resting centre at -0.75.
    EXPECT_NEAR(at(ball).y, -0.75f, 0.03f);  // and rests on the flat part
}

TEST(PhysicsShapes, TheObjectsScaleSizesTheShapeAndAMirroredOneStaysValid) {
    PhysicsFixture f({0, 0});
    SceneObject& wide = f.box("Wide", {0, 0}, {1, 1}, std::nullopt);
    wide.transform().setLocalScale({3, 2, 1});
    SceneObject& mirrored = f.object("Mirrored", {10, 0});
    // A negative scale on one axis reverses the order in which the corners turn, and the shape
    // must still be accepted.
    mirrored.transform().setLocalScale({-1, 1, 1});
    mirrored.addComponent<PolygonCollider>().setPoints({{0, 0}, {2, 0}, {0, 1}});
    SceneObject& ball = f.object("Ball", {20, 0});
    ball.transform().setLocalScale({-2, 0.5f, 1});
    ball.addComponent<RigidBody>();
    auto& circle = ball.addComponent<CircleCollider>();
    circle.setRadius(0.5f);
    circle.setOffset({1, 0});
    f.steps(1);
    // The scaled box is 3 by 2, so it reaches 1.5 to the side and 1 up.
    EXPECT_NE(f.world.overlapPoint({1.4f, 0.9f}), nullptr);
    EXPECT_EQ(f.world.overlapPoint({1.6f, 0}), nullptr);
    EXPECT_NE(f.world.overlapPoint({8.5f, 0.2f}), nullptr);  // the triangle points left
    EXPECT_EQ(f.world.overlapPoint({11, 0.2f}), nullptr);
    // The offset of 1 times -2 puts the centre at 20 - 2 = 18. Unmirrored it would be at 22, and
    // this point would be empty.
    EXPECT_NE(f.world.overlapPoint({18.1f, 0}), nullptr);  // radius 1 round the mirrored offset
    EXPECT_TRUE(f.log.entries().empty());

    wide.transform().setLocalScale({5, 2, 1});  // rescaled by code
    f.steps(1);
    // The half width is now 2.5; before the change it was 1.5 and this point lay outside.
    EXPECT_NE(f.world.overlapPoint({2.4f, 0}), nullptr);
}

TEST(PhysicsShapes, AShapeScaledToNothingIsLeftOutWithAnErrorAndComesBack) {
    PhysicsFixture f;
    SceneObject& o = f.box("Crate", {0, 0}, {1, 1}, std::nullopt);
    o.transform().setLocalScale({0, 1, 1});
    f.steps(1);
    // The component stays on its object and only its shape is missing, which lets it return
    // without being added again.
    EXPECT_FALSE(o.getComponent<BoxCollider>()->inWorld());
    ASSERT_EQ(f.log.entries().size(), 1u);
    EXPECT_NE(f.log.entries()[0].text.find("Crate: BoxCollider: a box needs"), std::string::npos)
        << f.log.entries()[0].text;
    o.getComponent<BoxCollider>()->setSize({2, 2});  // still nothing at this scale: one more report
    // Three steps and one new entry: a shape that stays bad is reported once per change and not at
    // each step.
    f.steps(3);
    EXPECT_EQ(f.log.entries().size(), 2u);
    EXPECT_FALSE(o.getComponent<BoxCollider>()->inWorld());
    // The size set while the shape was out still counts: 2 * 0.5 gives a box of side 1.
    o.transform().setLocalScale({0.5f, 0.5f, 1});
    f.steps(1);
    EXPECT_TRUE(o.getComponent<BoxCollider>()->inWorld());
    EXPECT_EQ(f.world.overlapPoint({0, 0}), o.getComponent<BoxCollider>());
}

TEST(PhysicsShapes, ShapeChecksAcceptWhatBox2DTakes) {
    // An empty string means accepted. The lower limit of 0.005 itself is allowed.
    EXPECT_EQ(checkBoxSize({0.005f, 100}), "");
    EXPECT_EQ(checkRadius(0.005f), "");
    EXPECT_EQ(checkPolygon({{0, 0}, {0, 1}, {1, 0}}), "");  // either winding
    EXPECT_EQ(checkPolygon({{0, 0}, {1, 0}, {1.5f, 0.5f}, {1, 1}, {0, 1}, {-0.5f, 0.5f}}), "");
    EXPECT_EQ(checkEdgePoints({{0, 0}, {0.006f, 0}}), "");
}

}  // namespace

namespace {

// Code, not a file, sends a body far out and fast: Box2D must never see it (its assertions
// abort). The world holds it at its edge and says so once.
TEST(PhysicsBounds, CodeThatThrowsABodyOutOfTheWorldIsHeldAtTheEdge) {
    PhysicsFixture f;
    SceneObject& rock = f.box("Rock", {0, 0}, {1, 1}, BodyType::Dynamic);
    SceneObject& wall = f.box("Wall", {3, 0}, {1, 1}, std::nullopt);
    // This step puts both objects into the world, so the values below reach a rock that is already
    // simulated.
    f.steps(1);
    rock.transform().setLocalPosition({1e30f, -std::numeric_limits<float>::infinity(), 0});
    wall.transform().setLocalPosition({std::nanf(""), 2e9f, 0});
    auto& body = *rock.getComponent<RigidBody>();
    body.setVelocity({1e30f, std::nanf("")});
    body.setAngularVelocity(1e30f);
    body.setGravityScale(std::numeric_limits<float>::infinity());
    body.addForce({1e38f, 1e38f}, ForceMode::Impulse);
    f.steps(5);
    // The rock may go on moving from the edge for these five steps, 0.1 s in all, at no more than
    // the top speed.
    EXPECT_LE(std::abs(at(rock).x), kMaxCoordinate + kMaxSpeed * 5 * 0.02f);
    EXPECT_TRUE(std::isfinite(at(rock).y));
    EXPECT_LE(body.velocity().length(), kMaxSpeed * 2);
    int said = 0;
    // Other entries are ignored. Both the rock and the wall were sent outside and five steps ran,
    // yet the message may appear only once.
    for (const auto& e : f.log.entries()) said += e.text.find("outside the physics world") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
