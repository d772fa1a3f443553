/*
 * start gives the body its first speed, and Push restores that speed on each outward swing that
 * has slowed. A body at a standstill, or exactly at z = 0, gets no push.
 */
#include "pieces/pendulum.h"

#include <cmath>

#include "physics/rigid_body.h"
#include "scene/math.h"
#include "scene/scene_object.h"
#include "scene/transform.h"

namespace stepwise {

void Pendulum::start() {
    body2D.reset(object().getComponent<sw::RigidBody>());
    if (body2D) body2D->setAngularVelocity(velocityThreshold);
}

void Pendulum::update() { Push(); }

float Pendulum::rotationZ() const {
    // A rotation of 350 becomes -10, giving sin(-5°), about -0.087, so a small tilt left of rest
    // keeps its negative sign.
    float a = std::fmod(transform().rotation(), 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return std::sin(a * 0.5f * sw::kDegToRad);
}

void Pendulum::Push() {
    if (!body2D) return;
    const float z = rotationZ();
    const float w = body2D->angularVelocity();
    if (z > 0 && z < rightPushRange && w > 0 && w < velocityThreshold) {
        body2D->setAngularVelocity(velocityThreshold);
        return;
    }
    if (z < 0 && z > leftPushRange && w < 0 && w > -velocityThreshold) body2D->setAngularVelocity(-velocityThreshold);
}

}  // namespace stepwise
