/*
 * Passes the feet object's x and y to one overlap query of the physics service; without that
 * service the answer is no ground.
 */
#include "game/ground_check.h"

#include "physics/physics_world.h"
#include "scene/engine.h"

namespace stepwise {

bool touchesGround(sw::Component& from, const sw::Ref<sw::SceneObject>& feet, float radius, sw::LayerMask ground) {
    if (!feet) return false;
    auto* physics = from.engine().service<sw::PhysicsWorld>();
    return physics && physics->overlapCircle(feet->transform().position().xy(), radius, ground) != nullptr;
}

}  // namespace stepwise
