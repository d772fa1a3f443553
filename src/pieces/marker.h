#pragma once
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// World x of a marker object, or the fallback when the scene left the marker out.
inline float markerX(const sw::Ref<sw::SceneObject>& marker, float fallback) {
    return marker ? marker->transform().position().x : fallback;
}

}  // namespace stepwise
