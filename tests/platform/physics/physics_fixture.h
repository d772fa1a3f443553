/*
 * Shared ground for physics tests: an engine without the rest of a game, helpers that build
 * objects and boxes in its scene, and a component that writes down the contacts it hears. A test
 * builds a PhysicsFixture, adds objects or loads a scene text, advances it with steps(), and then
 * looks at positions or at what a Recorder has gathered.
 */
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/scene_file.h"
#include "physics/collider.h"
#include "physics/hinge_joint.h"
#include "physics/physics_world.h"
#include "physics/register_physics.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"

namespace physics_test {

enum Layer { kDefault = 0, kGround = 3, kPlayer = 6, kPieces = 7, kHazards = 8 };

// Each layer's mask has its 32 bits set, so no pair of layers is filtered out unless a test passes
// masks of its own.
inline std::array<std::uint32_t, 32> everythingCollides() {
    std::array<std::uint32_t, 32> all;
    all.fill(0xffffffffu);
    return all;
}

// A bare engine with a physics world; every frame is exactly one physics step.
struct PhysicsFixture {
    static constexpr double kStep = 0.02;

    explicit PhysicsFixture(sw::Vec2 gravity = {0, -9.81f},
                            std::array<std::uint32_t, 32> collides = everythingCollides())
        : engine(log, random, types, templates), world(gravity, collides, log) {
        log.setEcho(false);
        sw::registerPhysicsTypes(types);
        engine.provide(world);
        // Must equal the time that steps() hands to each frame, or frames and physics steps would
        // no longer match one to one.
        engine.time().fixedDeltaTime = kStep;
        layers[kDefault] = "Default";
        layers[kGround] = "Ground";
        layers[kPlayer] = "Player";
        layers[kPieces] = "Pieces";
        layers[kHazards] = "Hazards";
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    sw::Scene& scene() { return engine.scene(); }

    sw::SceneObject& object(const std::string& name, sw::Vec2 at, int layer = kDefault) {
        sw::SceneObject& o = scene().createObject(name);
        o.setLayer(layer);
        o.transform().setLocalPosition({at.x, at.y, 0});
        return o;
    }
    // An object with a box of the given size, and a body unless bodiless.
    sw::SceneObject& box(const std::string& name, sw::Vec2 at, sw::Vec2 size, std::optional<sw::BodyType> body,
                         int layer = kDefault) {
        // With no body type given, the object gets just its collider and no RigidBody.
        sw::SceneObject& o = object(name, at, layer);
        if (body) o.addComponent<sw::RigidBody>().setBodyType(*body);
        o.addComponent<sw::BoxCollider>().setSize(size);
        return o;
    }
    // The box is 1 high, so its centre lies half a unit below the surface: the default topY of 0.5
    // puts the centre at 0.
    sw::SceneObject& ground(float topY = 0.5f) { return box("Ground", {0, topY - 0.5f}, {40, 1}, std::nullopt, kGround); }

    // Parses a scene text and adopts it; the errors are returned.
    std::vector<std::string> load(const std::string& text, const std::string& label = "level.json") {
        sw::SceneFileLoader loader(types, "/no/assets", layers);
        sw::LoadedScene loaded;
        std::vector<std::string> errors;
        // The scene receives objects only from a text that parsed; after a failure it stays as it
        // was.
        if (loader.parseScene(text, label, loaded, errors)) scene().adopt(std::move(loaded.objects));
        return errors;
    }

    // Declaration order is construction order: engine is built from log, random, types and
    // templates, so these must stand above it and outlive it.
    sw::Log log;
    sw::Random random;
    sw::TypeRegistry types;
    sw::TemplateStore templates;
    sw::Engine engine;
    sw::PhysicsWorld world;  // dropped before the scene: the components must cope
    std::array<std::string, 32> layers;
};

// Hears the contact calls of its object; `then` runs inside each call.
struct Recorder : sw::Component {
    std::vector<std::string> triggers;  // names of the other objects
    std::vector<sw::Collision> collisions;
    std::vector<std::string> collidedWith;
    std::function<void(Recorder&)> then;

    // The name is stored before `then` runs, so the callback already finds this contact at the end
    // of the list.
    void onTriggerEnter(sw::Collider& other) override {
        triggers.push_back(other.object().name());
        if (then) then(*this);
    }
    void onCollisionEnter(const sw::Collision& c) override {
        collisions.push_back(c);
        collidedWith.push_back(c.other->name());
        if (then) then(*this);
    }
};

inline sw::Vec2 at(const sw::SceneObject& o) { return o.transform().position().xy(); }

}  // namespace physics_test
