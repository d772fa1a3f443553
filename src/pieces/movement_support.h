#pragma once
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Moves its object towards a waypoint; near enough, it picks the next one at random.
class MovementSupport : public sw::Component {
public:
    std::vector<sw::Ref<sw::SceneObject>> waypoints;
    int current = 0;
    float speed = 0;  // world units per second
    float WPradius = 6;

    void update() override;

private:
    bool warned_ = false;
};

}  // namespace stepwise
