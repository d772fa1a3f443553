#include "pieces/drag_drop_pendulum.h"

#include "scene/scene.h"
#include "scene/time.h"
#include "scene/transform.h"

namespace stepwise {

void DragDropPendulum::fixedUpdate() {
    timer += static_cast<float>(scene().time().fixedDeltaTime);
    if (timer > 1.0f) {
        timer = 0;
        phase = (phase + 1) % 4;
    }
    // The turn is per step, not per second: the swing's width follows the physics rate.
    float turn = 0;
    switch (phase) {
        case 0: turn = speed * (1 - timer); break;
        case 1: turn = -(speed * timer); break;
        case 2: turn = -(speed * (1 - timer)); break;
        default: turn = speed * timer; break;
    }
    transform().setLocalRotation(transform().localRotation() + turn);
}

}  // namespace stepwise
