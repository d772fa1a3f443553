/*
 * Tests only the length of the relative velocity, so direction doesn't count and exactly 35
 * doesn't break.
 */
#include "pieces/hit_vel_detection.h"

#include "physics/physics_types.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void HitVelDetection::onCollisionEnter(const sw::Collision& collision) {
    if (collision.relativeVelocity.length() > kBreakingSpeed) scene().destroy(object());
}

}  // namespace stepwise
