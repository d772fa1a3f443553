/*
 * Runs a scene through the complete host rather than the bare fixture, to show that the physics
 * world it sets up is the one the scene's components use. A short drop is parsed, adopted and
 * stepped, then compared with the fall formula and with the state that the host dumps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "support/headless.h"

using namespace sw;

namespace {

// The host builds the world from assets/project.json and the scene file reaches it.
TEST(PhysicsHost, TheHostsWorldRunsSceneBodiesWithTheProjectsGravityAndStep) {
    test::HeadlessGame game;
    ASSERT_TRUE(game.host.physics);
    EXPECT_EQ(game.host.engine.service<PhysicsWorld>(), game.host.physics.get());
    EXPECT_FLOAT_EQ(game.host.physics->gravity().y, game.host.project.gravity.y);

    LoadedScene loaded;
    std::vector<std::string> errors;
    ASSERT_TRUE(game.host.loader->parseScene(R"({"name": "Drop", "objects": [
        {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1]}]},
        {"id": "walker", "name": "Walker", "layer": "Player", "position": [0, 3, 0],
         "components": [{"type": "RigidBody", "fixedRotation": true, "velocity": [0.5, 0]},
                        {"type": "BoxCollider", "size": [0.6, 0.9]}]}]})",
                                             "drop.json", loaded, errors))
        << (errors.empty() ? "" : errors.front());
    game.host.engine.scene().adopt(std::move(loaded.objects));
    for (int i = 0; i < 25; ++i) game.host.frame(0.02);  // one step each

    SceneObject* walker = game.host.engine.scene().find("Walker");
    ASSERT_NE(walker, nullptr);
    // Half a second: the walker should be near 3 - 1.23 = 1.77, still well above the ground.
    const float t = 25 * 0.02f;
    // The tolerance is wide because stepping adds the velocity after each gravity update: 25 steps
    // fall about 1.28 units, not 1.23.
    EXPECT_NEAR(walker->transform().position().y, 3 - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(walker->transform().position().x, 0.5f * t, 1e-3f);

    const nlohmann::json dump = game.host.dump();
    // Points into the dump, and stays null if the walker is not listed.
    const nlohmann::json* body = nullptr;
    for (const auto& o : dump["objects"])
        if (o["name"] == "Walker") body = &o["components"]["RigidBody"];
    ASSERT_NE(body, nullptr);
    // The scene text names no body type, so this is the default.
    EXPECT_EQ((*body)["bodyType"], "dynamic");
    EXPECT_NEAR((*body)["velocity"][1].get<float>(), -9.81f * t, 1e-3f);
    EXPECT_EQ((*body)["angularVelocity"], 0.0f);
    EXPECT_EQ((*body)["fixedRotation"], true);
}

}  // namespace
