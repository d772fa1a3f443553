#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The "leave for the main menu?" pop-up, shown before a level is left.
class WarningMainMenu : public sw::Component {
public:
    sw::Ref<sw::SceneObject> popUp;

    void OnMainMenuButton();
    void OnStayButton();
};

}  // namespace stepwise
