#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Shows the editor walker for a run and the second figure while the course is edited.
class GoAndResetPlayerPos : public sw::Component {
public:
    sw::Ref<sw::SceneObject> player;
    sw::Ref<sw::SceneObject> duplicatePlayer;

    void Go();
    void ResetPlayerPos();
};

}  // namespace stepwise
