#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Camera;
}

namespace stepwise {

// Stretches a background picture once, at start, so that it exactly fills the camera's view
// whatever the screen's aspect. The background must already sit centred in the view.
class CameraSolution : public sw::Component {
public:
    sw::Ref<sw::SceneObject> backGroundImage;
    sw::Ref<sw::Camera> camera;

    void start() override;
    void scaleBackgroundImageFitScreenSize();
};

}  // namespace stepwise
