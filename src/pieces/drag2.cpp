/*
 * Ties one ball to the first touch. A touch that begins on the ball stores the finger's offset and
 * sets moveAllowed, later moves steer the body by that offset, and the end of the touch restores
 * gravity and bounce. start must run first, since it fetches the body and collider and builds the
 * bouncy material that giveBounce hands back.
 */
#include "pieces/drag2.h"

#include "input/input.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace stepwise {

void Drag2::start() {
    rb.reset(object().getComponent<sw::RigidBody>());
    circle_.reset(object().getComponent<sw::CircleCollider>());
    bouncy_ = std::make_shared<sw::PhysicsMaterial>(sw::PhysicsMaterial{kFriction, kBounciness});
    giveBounce();
}

void Drag2::update() {
    auto* input = engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (!input || !camera || input->touchCount() < 1) return;
    const sw::Touch touch = input->touch(0);
    const sw::Vec2 point = camera->screenToWorld(touch.position).xy();
    switch (touch.phase) {
        case sw::TouchPhase::began: {
            if (!touchIsOnBall(point)) return;
            const sw::Vec3 at = transform().position();
            // With the finger at x 5 and the ball at 4.5, deltaX is 0.5; a move to 6 then asks for
            // 5.5, so the ball doesn't jump to the finger.
            deltaX = point.x - at.x;
            deltaY = point.y - at.y;
            moveAllowed = true;
            if (rb) {
                rb->setFixedRotation(true);
                // Clearing the old velocity and the gravity keeps the ball from drifting between
                // touch moves.
                rb->setVelocity({0, 0});
                rb->setGravityScale(0);
            }
            if (circle_) circle_->setMaterial(nullptr);
            break;
        }
        case sw::TouchPhase::moved:
            if (touchIsOnBall(point) && moveAllowed && rb) rb->movePosition({point.x - deltaX, point.y - deltaY});
            break;
        case sw::TouchPhase::ended:
            // Every ball hears the end of the first touch, held or not.
            moveAllowed = false;
            if (rb) {
                rb->setFixedRotation(false);
                rb->setGravityScale(kDropGravity);
            }
            giveBounce();
            break;
        case sw::TouchPhase::stationary:
        case sw::TouchPhase::canceled:
            break;
    }
}

bool Drag2::touchIsOnBall(sw::Vec2 point) const {
    auto* physics = engine().service<sw::PhysicsWorld>();
    // overlapPoint yields one collider, so another one returned at this point makes the test fail.
    return physics && circle_ && physics->overlapPoint(point) == circle_.get();
}

void Drag2::giveBounce() {
    if (circle_) circle_->setMaterial(bouncy_);
}

}  // namespace stepwise
