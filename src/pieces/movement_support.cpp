/*
 * Walks the object straight towards the current waypoint and, once closer than WPradius, draws a
 * new index at random, which may be the same one again.
 */
#include "pieces/movement_support.h"

#include <cmath>

#include "core/log.h"
#include "core/random.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

namespace {
float distance(sw::Vec3 a, sw::Vec3 b) {
    const sw::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

void MovementSupport::update() {
    const int count = static_cast<int>(waypoints.size());
    // An empty list is caught here too, since current is then never below count.
    if (current < 0 || current >= count || !waypoints[current]) {
        if (!warned_) scene().log().warning("MovementSupport on '" + object().path() + "': waypoint " +
                                            std::to_string(current) + " is missing; it stays where it is");
        warned_ = true;
        return;
    }
    const sw::Vec3 here = transform().position();
    if (distance(waypoints[current]->transform().position(), here) < WPradius) {
        current = engine().random().range(0, count);
        // An index equal to count would read past the list, so it wraps to the first waypoint.
        if (current >= count) current = 0;
        // If the drawn slot is empty, the next update stops at the check above and warns.
        if (!waypoints[current]) return;
    }
    const sw::Vec3 target = waypoints[current]->transform().position();
    const float left = distance(target, here);
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    // A step that would reach or pass the target lands on it: with 3 units left, a step of 0.5
    // covers a sixth of the way and a step of 4 ends there. The zero test matters for a negative
    // step, where the division would otherwise be by zero.
    if (left <= step || left == 0) transform().setPosition(target);
    else transform().setPosition(here + (target - here) * (step / left));
}

}  // namespace stepwise
