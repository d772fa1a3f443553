#pragma once
#include "scene/component.h"
#include "scene/ref.h"

namespace sw {
class Camera;
}

namespace stepwise {

// Widens the view of a course on narrow screens until `halfWidth` world units either side of
// the middle show, so the course's edge posts are in view at 4:3 as they are at 16:9.
class CourseView : public sw::Component {
public:
    sw::Ref<sw::Camera> camera;
    float halfWidth = 7.8f;

    // Before anything starts, so a background fitted to the view at start fits the wider one.
    void awake() override;
};

}  // namespace stepwise
