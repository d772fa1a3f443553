#pragma once
#include "scene/assets.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Component;
}

namespace stepwise {

// True when a circle of `radius` at the feet object touches a collider on one of the ground
// layers: the test every walker makes each physics step. No feet object, no ground.
bool touchesGround(sw::Component& from, const sw::Ref<sw::SceneObject>& feet, float radius, sw::LayerMask ground);

}  // namespace stepwise
