#pragma once
// An engine with a physics world and nothing else, for the benches that time physics through
// the runtime: gravity downward and every layer colliding with every other.
#include <array>
#include <cstdint>

#include "core/log.h"
#include "core/random.h"
#include "physics/physics_world.h"
#include "physics/register_physics.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"

struct PhysicsEngine {
    explicit PhysicsEngine(float fixedStep) {
        log.setEcho(false);
        sw::registerPhysicsTypes(types);
        engine.provide(world);
        engine.time().fixedDeltaTime = fixedStep;
    }
    static std::array<std::uint32_t, 32> everyLayer() {
        std::array<std::uint32_t, 32> collides;
        collides.fill(0xffffffffu);
        return collides;
    }

    sw::Log log;
    sw::Random random;
    sw::TypeRegistry types;
    sw::TemplateStore templates;
    sw::PhysicsWorld world{{0, -9.81f}, everyLayer(), log};
    sw::Engine engine{log, random, types, templates};
};
