#pragma once
#include "scene/component.h"
#include "scene/sequence.h"

namespace stepwise {

// Shakes its object (the camera) up and to the right of its parent's origin for a while.
class CameraShake : public sw::Component {
public:
    // The caller runs the returned sequence; it puts the object back when it ends.
    sw::Sequence Shake(float duration, float magnitude);
};

}  // namespace stepwise
