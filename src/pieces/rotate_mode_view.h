#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Shows the turning ring of a piece while its DragToRotate is on.
class RotateModeView : public sw::Component {
public:
    sw::Ref<sw::SceneObject> indicator;

    void update() override;
};

}  // namespace stepwise
