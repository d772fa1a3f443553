#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Opens and closes a level's hint panel.
class HintManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> hintPanel;

    void HintButton();
    void ContinueButton();
};

}  // namespace stepwise
