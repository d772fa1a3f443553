#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Camera;
}

namespace stepwise {

// The two follow cameras: every frame they zoom from the screen's height and glide towards
// `Player` by a fixed share of the gap. They differ only in the zoom divisor.
class CameraController : public sw::Component {
public:
    sw::Ref<sw::SceneObject> Player;
    float m_speed = 0.1f;
    sw::Ref<sw::Camera> mycam;

    static constexpr float kZoomDivisor = 0.7f;

    void start() override;
    void update() override;
};

// The variant of the touch-driven side-scroller: a closer view.
class CameraController_m : public sw::Component {
public:
    sw::Ref<sw::SceneObject> Player;
    float m_speed = 0.1f;
    sw::Ref<sw::Camera> mycam;

    static constexpr float kZoomDivisor = 0.8f;

    void start() override;
    void update() override;
};

}  // namespace stepwise
