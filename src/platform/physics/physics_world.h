#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "physics/physics_types.h"
#include "scene/assets.h"
#include "scene/math.h"
#include "scene/system.h"

namespace sw {

class Log;
class Box2DWorld;

// The Box2D world of the engine's scenes.
//
// Bodies, colliders and joints join when created and leave when destroyed; their Box2D objects
// are built at one point, the start of a physics step (or of a query), so nothing changes the
// world while Box2D runs. A step: build what is new, take out what went inactive, push
// transforms that code moved into their bodies, step Box2D, write awake bodies back into their
// transforms, find trigger entries with our own overlap pass, then deliver the collision and
// trigger calls (on the main thread, after Box2D has returned: a call may destroy, spawn or
// change bodies freely).
//
// Queries see bodies where the last step left them, plus anything built since. They hit
// triggers too unless setQueriesHitTriggers(false); a ray that starts inside a collider does not
// report that collider.
class PhysicsWorld : public System {
public:
    // collides[a] has bit b set when layer a collides with layer b.
    PhysicsWorld(Vec2 gravity, const std::array<std::uint32_t, 32>& collides, Log& log);
    ~PhysicsWorld() override;

    void physicsStep(double dt) override;

    Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all());
    Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask = LayerMask::all());
    // direction need not be of unit length; an infinite distance is cut to 10 km.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = LayerMask::all());

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    bool layersCollide(int a, int b) const;
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    // For the physics components.
    Box2DWorld& backend() { return *impl_; }

private:
    std::unique_ptr<Box2DWorld> impl_;
};

}  // namespace sw
