#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Releases the scene's falling object once the walker has reached a marker's x.
class MadeDynamic : public sw::Component {
public:
    sw::Ref<sw::SceneObject> playerPos;
    sw::Ref<sw::SceneObject> dynamicPos1;
    float dynamicPos1X = 0;
    float playerPosX = 0;

    void update() override;

private:
    bool warned_ = false;
};

}  // namespace stepwise
