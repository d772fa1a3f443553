#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Lets go of its parent once its object has been carried right of a marker.
class ChildDetach : public sw::Component {
public:
    sw::Ref<sw::SceneObject> initialPos;
    float initialPosInVector = 0;

    void awake() override;
    void update() override;
};

}  // namespace stepwise
