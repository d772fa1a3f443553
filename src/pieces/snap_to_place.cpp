#include "pieces/snap_to_place.h"

#include <cmath>

#include "input/input.h"
#include "scene/engine.h"

namespace stepwise {

void SnapToPlace::update() {
    auto* input = engine().service<sw::Input>();
    if (!input || !target) return;
    // A finger lifts as a touch; the mouse as the pointer (and as touch 0 with it).
    const bool letGo =
        input->pointerWentUp() || (input->touchCount() > 0 && input->touch(0).phase == sw::TouchPhase::ended);
    if (!letGo) return;
    const sw::Vec3 at = transform().position();
    const sw::Vec3 to = target->transform().position();
    const float distance = std::hypot(to.x - at.x, to.y - at.y);
    const float turn = std::remainder(target->transform().rotation() - transform().rotation(), 360.0f);
    if (distance > radius || std::abs(turn) > angleTolerance) return;
    transform().setPosition({to.x, to.y, at.z});
    transform().setRotation(target->transform().rotation());
}

}  // namespace stepwise
