#pragma once
#include "scene/component.h"
#include "scene/ref.h"

namespace sw {
class RigidBody;
}

namespace stepwise {

// Keeps a hinged body swinging: when it turns away from its rest pose, inside a push zone,
// slower than the threshold, it gets the threshold speed back.
class Pendulum : public sw::Component {
public:
    sw::Ref<sw::RigidBody> body2D;
    float leftPushRange = 0;      // the left zone is leftPushRange < z < 0
    float rightPushRange = 0;     // the right zone is 0 < z < rightPushRange
    float velocityThreshold = 0;  // degrees per second

    void start() override;
    void update() override;

    void Push();
    // z of the rotation quaternion: sin(angle / 2), with the angle taken in (-180, 180].
    float rotationZ() const;
};

}  // namespace stepwise
