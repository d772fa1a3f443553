#pragma once
#include "scene/component.h"
#include "scene/math.h"
#include "scene/sequence.h"

namespace stepwise {

// Shakes its object (the camera) up and to the right of its parent's origin for a while.
class CameraShake : public sw::Component {
public:
    // The caller runs the returned sequence; it puts the object back when it ends.
    sw::Sequence Shake(float duration, float magnitude);

private:
    // Runs that overlap share where the object rested before the first of them: a later run
    // must not take a shaken place for the rest and leave the view off centre.
    sw::Vec3 rest_{};
    int runs_ = 0;
};

}  // namespace stepwise
