#pragma once
#include <memory>

#include "physics/physics_types.h"
#include "scene/component.h"
#include "scene/ref.h"

namespace sw {
class RigidBody;
class CircleCollider;
}  // namespace sw

namespace stepwise {

// A ball the first finger on the screen picks up: weightless, not turning and without a
// surface while held; when that finger lifts it drops with double gravity and bounces.
class Drag2 : public sw::Component {
public:
    float deltaX = 0;
    float deltaY = 0;
    sw::Ref<sw::RigidBody> rb;
    bool moveAllowed = false;

    static constexpr float kBounciness = 0.75f;
    static constexpr float kFriction = 0.4f;
    static constexpr float kDropGravity = 2.0f;

    void start() override;
    void update() override;

private:
    bool touchIsOnBall(sw::Vec2 point) const;
    void giveBounce();

    sw::Ref<sw::CircleCollider> circle_;
    std::shared_ptr<sw::PhysicsMaterial> bouncy_;
};

}  // namespace stepwise
