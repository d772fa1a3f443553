#pragma once
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Picks how the side-scroller is steered, once, when the scene starts: on-screen touch
// controls on Android (and on desktop when the project's "touchControlsOnDesktop" setting is
// "yes"), else the keyboard and gamepad. It shows the objects of the chosen way, hides the
// others, and enables only the chosen way's components (the character and camera variants).
class SteeringChoice : public sw::Component {
public:
    std::vector<sw::Ref<sw::SceneObject>> touchObjects;
    std::vector<sw::Ref<sw::SceneObject>> keyboardObjects;
    std::vector<sw::Ref<sw::Component>> touchParts;
    std::vector<sw::Ref<sw::Component>> keyboardParts;
    bool touch = false;  // the way chosen

    static constexpr const char* kDesktopSetting = "touchControlsOnDesktop";

    void awake() override;
};

}  // namespace stepwise
