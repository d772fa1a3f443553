#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Spins its piece about its own z axis once the piece stands right of a marker.
class DragDropMoving : public sw::Component {
public:
    float speed = 0;  // degrees per second, counter-clockwise
    sw::Ref<sw::SceneObject> initialPos;
    float initialPosInVector = 0;

    void awake() override;
    void update() override;

    void Rotate();
};

}  // namespace stepwise
