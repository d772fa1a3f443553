#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Forgives a near miss: a piece let go close to its place (and turned close to its angle)
// settles exactly there, so the walker meets a flush surface instead of a lip, and a ball
// falls straight into the slot it was aimed at.
class SnapToPlace : public sw::Component {
public:
    sw::Ref<sw::SceneObject> target;
    float radius = 0.6f;           // world units
    float angleTolerance = 10.0f;  // degrees

    void update() override;
};

}  // namespace stepwise
