/*
 * Steps the object left by the frame's time, then tests the new position within the same update.
 */
#include "camera/parallax.h"

#include "scene/scene.h"
#include "scene/time.h"
#include "scene/transform.h"

namespace stepwise {

void Parallax::update() {
    transform().translate({-speed * static_cast<float>(scene().time().deltaTime), 0, 0});
    const sw::Vec3 p = transform().position();
    if (p.x <= endX) transform().setPosition({StartX, p.y, 0});
}

}  // namespace stepwise
