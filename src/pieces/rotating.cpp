/*
 * Adds speed times frame time to the local rotation: 90 over 0.5 s adds 45 degrees.
 */
#include "pieces/rotating.h"

#include "scene/scene.h"
#include "scene/time.h"
#include "scene/transform.h"

namespace stepwise {

void Rotating::update() {
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    transform().setLocalRotation(transform().localRotation() + step);
}

}  // namespace stepwise
