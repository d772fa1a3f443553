#pragma once
#include "scene/component.h"
#include "scene/math.h"

namespace stepwise {

// Turns a piece while the pointer is dragged, the way a wheel turns when pushed at the
// pointer's place: one degree per pixel of travel. Only while `rotate` is on.
class DragToRotate : public sw::Component {
public:
    bool rotate = false;
    sw::Vec3 mPrevPos{};
    sw::Vec3 mPosDelta{};

    void update() override;

    void Rotate() { rotate = true; }
    void NoRotate() { rotate = false; }
};

}  // namespace stepwise
